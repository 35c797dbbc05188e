// Reading a whole SWF file: the signature (FWS plain, CWS zlib), the header, and the
// list of tags with their bodies. Tag bodies are parsed on demand by the readers in
// control_tags.h and the other tag headers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nlx/swf/tag_codes.h"
#include "nlx/swf/types.h"

namespace nlx::swf {

struct Tag {
  uint16_t code = 0;
  // Where the tag header starts, counted in the uncompressed file (for messages).
  uint32_t offset = 0;
  std::vector<uint8_t> body;

  TagCode kind() const { return static_cast<TagCode>(code); }
};

struct Header {
  bool compressed = false;  // CWS
  uint8_t version = 0;
  uint32_t fileLength = 0;   // as declared: the uncompressed length including the 8-byte prefix
  Rect frameRect;            // twips
  uint16_t frameRate88 = 0;  // 8.8 fixed point frames per second
  uint16_t frameCount = 0;

  double frameRate() const { return frameRate88 / 256.0; }
};

struct Movie {
  Header header;
  std::vector<Tag> tags;  // in file order, without the End tag
  // Set when parsing stopped early (a tag running past the end, a truncated compressed
  // stream): the tags before that point are still delivered.
  std::string warning;
};

// Reads a movie. False with a message in `error` when the bytes are no SWF movie at all
// (bad signature, unsupported compression, a header cut short). A movie whose tag list
// is damaged loads with the tags read so far and a `warning`.
bool readMovie(std::span<const uint8_t> bytes, Movie& movie, std::string& error);

// Splits a tag list (a movie's, or a DefineSprite's inner list) into tags, up to the End
// tag or the end of the data. `warning` is set when a tag header or body is cut short;
// the tags before it are kept. `baseOffset` is added to each tag's offset.
std::vector<Tag> readTagList(std::span<const uint8_t> data, uint32_t baseOffset, std::string& warning,
                             bool* sawEnd = nullptr);

// Inflates the zlib stream of a CWS file (everything after the 8-byte prefix), producing
// at most `expectedLength` bytes. False with a message when nothing usable came out; a
// stream that ends early yields what it held and sets `truncated`.
bool inflateSwfBody(std::span<const uint8_t> compressed, size_t expectedLength, std::vector<uint8_t>& out,
                    bool& truncated, std::string& error);

}  // namespace nlx::swf
