/*
 * Reads a whole SWF file into a Movie: signature and declared length first, then the body,
 * inflated if necessary, then the frame fields and the flat list of tags. A bad signature, an
 * unreadable body or a short header ends with false and an error. Damage further on is tolerated:
 * the tags read so far are kept, and movie.warning describes the problem.
 */
#include "nlx/swf/movie_reader.h"

#include <zlib.h>

#include <algorithm>

namespace nlx::swf {

namespace {

// Skips leading zero digits, so 0x000001a3 becomes "0x1a3"; the shift == 0 test makes sure that
// offset 0 still prints as "0x0".
std::string hexOffset(uint32_t offset) {
  static const char digits[] = "0123456789abcdef";
  std::string text = "0x";
  bool started = false;
  for (int shift = 28; shift >= 0; shift -= 4) {
    unsigned d = (offset >> shift) & 0xf;
    if (d || started || shift == 0) {
      text.push_back(digits[d]);
      started = true;
    }
  }
  return text;
}

}  // namespace

// Inflates at most expectedLength bytes. Partial output counts as success with truncated set; the
// result is false only if zlib cannot start or if nothing came out although something was
// expected.
bool inflateSwfBody(std::span<const uint8_t> compressed, size_t expectedLength, std::vector<uint8_t>& out,
                    bool& truncated, std::string& error) {
  out.clear();
  truncated = false;
  // Zeroing the structure leaves the allocator pointers null, which makes zlib use its default
  // ones.
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    error = "cannot start zlib";
    return false;
  }
  stream.next_in = const_cast<Bytef*>(compressed.data());
  stream.avail_in = static_cast<uInt>(std::min<size_t>(compressed.size(), 0xffffffffu));
  // Grow in steps instead of trusting the declared length for one allocation.
  const size_t step = 1 << 16;
  int status = Z_OK;
  while (out.size() < expectedLength) {
    // An expected length of 100000 is taken as 65536 bytes and then 34464.
    size_t chunk = std::min(step, expectedLength - out.size());
    size_t before = out.size();
    out.resize(before + chunk);
    stream.next_out = out.data() + before;
    stream.avail_out = static_cast<uInt>(chunk);
    status = inflate(&stream, Z_NO_FLUSH);
    // Cuts off the part of the chunk that inflate did not fill, so out.size() is the true count in
    // the loop condition and in the check below.
    out.resize(before + (chunk - stream.avail_out));
    if (status == Z_STREAM_END) break;
    if (status != Z_OK) break;
    if (stream.avail_out != 0 && stream.avail_in == 0) break;  // input used up
  }
  inflateEnd(&stream);
  if (out.size() < expectedLength) {
    if (out.empty()) {
      error = status == Z_DATA_ERROR || status == Z_NEED_DICT ? "compressed movie data is corrupt"
                                                              : "compressed movie data is empty";
      return false;
    }
    truncated = true;
  }
  return true;
}

// Splits data into tags, stopping at an End tag, at the end of the data or at the first damaged
// header. The End tag itself is not stored. baseOffset is added to positions so that offsets refer
// to the uncompressed movie.
std::vector<Tag> readTagList(std::span<const uint8_t> data, uint32_t baseOffset, std::string& warning, bool* sawEnd) {
  std::vector<Tag> tags;
  if (sawEnd) *sawEnd = false;
  ByteReader in(data);
  while (!in.atEnd()) {
    uint32_t offset = baseOffset + static_cast<uint32_t>(in.position());
    uint16_t codeAndLength = in.u16();
    uint32_t length = codeAndLength & 0x3f;
    // The low six bits are the length and the upper ten the code: 0x0243 is code 9 with 3 bytes. A
    // length of 0x3f says that the real one follows in 32 bits.
    if (length == 0x3f) length = in.u32();
    if (!in.ok()) {
      warning = "tag header at " + hexOffset(offset) + " is cut short";
      break;
    }
    uint16_t code = codeAndLength >> 6;
    if (code == static_cast<uint16_t>(TagCode::End)) {
      if (sawEnd) *sawEnd = true;
      break;
    }
    if (length > in.remaining()) {
      const char* name = tagName(code);
      warning = std::string("tag ") + (name ? name : std::to_string(code)) + " at " + hexOffset(offset) +
                " runs past the end of the data";
      break;
    }
    auto body = in.bytes(length);
    Tag tag;
    tag.code = code;
    tag.offset = offset;
    tag.body.assign(body.begin(), body.end());
    tags.push_back(std::move(tag));
  }
  return tags;
}

bool readMovie(std::span<const uint8_t> bytes, Movie& movie, std::string& error) {
  movie = Movie{};
  if (bytes.size() < 8) {
    error = "not an SWF movie: file shorter than its 8-byte signature";
    return false;
  }
  if (bytes[1] != 'W' || bytes[2] != 'S') {
    error = "not an SWF movie: bad signature";
    return false;
  }
  if (bytes[0] == 'Z') {
    error = "LZMA-compressed movies (ZWS) are not supported";
    return false;
  }
  if (bytes[0] != 'F' && bytes[0] != 'C') {
    error = "not an SWF movie: bad signature";
    return false;
  }
  Header& h = movie.header;
  h.compressed = bytes[0] == 'C';
  h.version = bytes[3];
  h.fileLength = static_cast<uint32_t>(bytes[4]) | (static_cast<uint32_t>(bytes[5]) << 8) |
                 (static_cast<uint32_t>(bytes[6]) << 16) | (static_cast<uint32_t>(bytes[7]) << 24);

  // Must live as long as body and the reader on it, because body becomes a view into this vector
  // for compressed movies.
  std::vector<uint8_t> inflated;
  std::span<const uint8_t> body = bytes.subspan(8);
  bool truncated = false;
  if (h.compressed) {
    // The declared length covers the 8 signature bytes and the uncompressed body, also for
    // compressed files.
    size_t expected = h.fileLength > 8 ? h.fileLength - 8 : 0;
    if (!inflateSwfBody(body, expected, inflated, truncated, error)) return false;
    body = inflated;
  } else if (h.fileLength >= 8 && body.size() > h.fileLength - 8) {
    // Bytes appended after the declared length are not part of the movie.
    body = body.first(h.fileLength - 8);
  } else if (body.size() < (h.fileLength >= 8 ? h.fileLength - 8 : 0)) {
    truncated = true;
  }

  ByteReader in(body);
  h.frameRect = readRect(in);
  h.frameRate88 = in.u16();
  h.frameCount = in.u16();
  if (!in.ok()) {
    error = "SWF header is cut short";
    return false;
  }
  std::string warning;
  movie.tags = readTagList(body.subspan(in.position()), static_cast<uint32_t>(8 + in.position()), warning);
  // A warning from the tag list names the exact place, so it takes precedence over this general
  // one.
  if (warning.empty() && truncated) warning = "movie data is shorter than its declared length";
  movie.warning = warning;
  return true;
}

}  // namespace nlx::swf
