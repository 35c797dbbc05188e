// Writing SWF files: the basic records, tag headers, tag lists and whole movies (FWS,
// or CWS on request). Output is a pure function of the input, byte for byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nlx/swf/byte_writer.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/types.h"

namespace nlx::swf {

void writeRect(ByteWriter& out, const Rect& rect);
void writeRgb(ByteWriter& out, const Rgba& color);
void writeRgba(ByteWriter& out, const Rgba& color);
void writeMatrix(ByteWriter& out, const Matrix& matrix);
void writeColorTransform(ByteWriter& out, const ColorTransform& transform, bool withAlpha);

// A tag header (short form when the body is under 63 bytes) followed by the body.
void writeTag(ByteWriter& out, const Tag& tag);
// The tags followed by an End tag.
void writeTagList(ByteWriter& out, const std::vector<Tag>& tags);

// The whole file. `header.fileLength` is ignored (computed); `header.compressed` selects
// CWS. False with a message when the movie cannot be expressed (over 4 GiB, zlib failure).
bool writeMovie(const Header& header, const std::vector<Tag>& tags, std::vector<uint8_t>& file, std::string& error);

}  // namespace nlx::swf
