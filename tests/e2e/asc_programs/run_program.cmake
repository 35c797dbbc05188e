# Compiles one program at one SWF version, runs it headless and compares its trace
# lines with the expected output.
#   cmake -DASC=... -DRUN=... -DSOURCE=x.as -DVERSION=8 -DEXPECTED=x.expected -DWORK=dir -P run_program.cmake
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${SOURCE} NAME_WE)
set(movie ${WORK}/${name}_swf${VERSION}.swf)
execute_process(COMMAND ${ASC} ${SOURCE} --swf-version ${VERSION} -o ${movie}
                RESULT_VARIABLE status ERROR_VARIABLE messages)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nlx-asc failed: ${messages}")
endif()
execute_process(COMMAND ${RUN} ${movie} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE messages
                TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nlx-run failed (${status}): ${messages}")
endif()
file(READ ${EXPECTED} expected)
string(REGEX REPLACE "\r?\n$" "" output "${output}")
string(REGEX REPLACE "\r?\n$" "" expected "${expected}")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "trace output differs\n--- expected\n${expected}\n--- got\n${output}")
endif()
