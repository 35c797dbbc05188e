// `nlx-asc --dump`: a listing of a movie's header and tags, with every action block
// disassembled, for movies from any tool.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nlx::asc {

// False with a message when the bytes are no SWF movie; a damaged tag list is listed up
// to the damage, followed by a warning line.
bool dumpMovie(std::span<const uint8_t> bytes, std::string& listing, std::string& error);

}  // namespace nlx::asc
