# Writes OUT, a C++ source defining scriptLibraryMovie() with the bytes of SWF.
file(READ ${SWF} _hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
file(WRITE ${OUT} "// Written by the build from the compiled script library movie.\n"
                  "#include \"script_library_movie.h\"\n\n"
                  "namespace nlx::run {\n\n"
                  "static const uint8_t kMovie[] = {${_bytes}};\n\n"
                  "std::vector<uint8_t> scriptLibraryMovie() { return std::vector<uint8_t>(kMovie, kMovie + sizeof kMovie); }\n\n"
                  "}  // namespace nlx::run\n")
