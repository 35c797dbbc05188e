// Bitmap file images with each kind of info header, and broken ones: the table the
// packer's check and the runtime's bitmaps are both tested over, so that they take and
// refuse the same images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nlx::test {

struct BitmapHeaderCase {
  std::string name;
  std::vector<uint8_t> bytes;
  bool accepted;
  int32_t width, height;  // when accepted
  uint32_t topLeft = 0;   // 0x00RRGGBB of the top-left pixel, when accepted
};

namespace bitmap_detail {

inline void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

// "BM", the file header, `header` (its size first), `table`, then `pixels`.
inline std::vector<uint8_t> image(const std::vector<uint8_t>& header, const std::vector<uint8_t>& table,
                                  const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> b(14, 0);
  b[0] = 'B';
  b[1] = 'M';
  b.insert(b.end(), header.begin(), header.end());
  b.insert(b.end(), table.begin(), table.end());
  put32(b, 10, static_cast<uint32_t>(b.size()));
  b.insert(b.end(), pixels.begin(), pixels.end());
  put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

inline std::vector<uint8_t> coreHeader(uint16_t width, uint16_t height, uint16_t bits, uint16_t planes = 1) {
  std::vector<uint8_t> h(12, 0);
  put32(h, 0, 12);
  put16(h, 4, width);
  put16(h, 6, height);
  put16(h, 8, planes);
  put16(h, 10, bits);
  return h;
}

inline std::vector<uint8_t> infoHeader(uint32_t size, int32_t width, int32_t height, uint16_t bits,
                                       uint16_t planes = 1) {
  std::vector<uint8_t> h(size < 16 ? 16 : size, 0);
  put32(h, 0, size);
  put32(h, 4, static_cast<uint32_t>(width));
  put32(h, 8, static_cast<uint32_t>(height));
  put16(h, 12, planes);
  put16(h, 14, bits);
  return h;
}

}  // namespace bitmap_detail

// 2 x 2 images, bottom row first: the top-left pixel is red (0xFF0000), the others blue.
inline std::vector<BitmapHeaderCase> bitmapHeaderCases() {
  using namespace bitmap_detail;
  // 24-bit rows of 2 pixels (blue, green, red bytes), padded to 8 bytes.
  const std::vector<uint8_t> rows24 = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0};
  const std::vector<uint8_t> topDown24 = {0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
  // 8-bit: entry 0 blue, entry 1 red; rows padded to 4 bytes.
  const std::vector<uint8_t> rows8 = {0, 0, 0, 0, 1, 0, 0, 0};
  std::vector<uint8_t> triples(256 * 3, 0), quads(256 * 4, 0);
  triples[0] = 255;      // entry 0: blue
  triples[3 + 2] = 255;  // entry 1: red
  quads[0] = 255;
  quads[4 + 2] = 255;
  const std::vector<uint8_t> cutTriples(triples.begin(), triples.begin() + 100);

  return {
      {"core header, 24 bits", image(coreHeader(2, 2, 24), {}, rows24), true, 2, 2, 0xFF0000},
      {"core header, 8 bits with three-byte colours", image(coreHeader(2, 2, 8), triples, rows8), true, 2, 2, 0xFF0000},
      {"core header, colour table cut short", image(coreHeader(2, 2, 8), cutTriples, {}), false, 0, 0},
      {"core header, 16 bits (not a core format)", image(coreHeader(2, 2, 16), {}, rows24), false, 0, 0},
      {"core header, two planes", image(coreHeader(2, 2, 24, 2), {}, rows24), false, 0, 0},
      {"info header, 24 bits", image(infoHeader(40, 2, 2, 24), {}, rows24), true, 2, 2, 0xFF0000},
      {"info header, 8 bits with four-byte colours", image(infoHeader(40, 2, 2, 8), quads, rows8), true, 2, 2,
       0xFF0000},
      {"info header, top-down rows", image(infoHeader(40, 2, -2, 24), {}, topDown24), true, 2, 2, 0xFF0000},
      {"version 4 header", image(infoHeader(108, 2, 2, 24), {}, rows24), true, 2, 2, 0xFF0000},
      {"version 5 header", image(infoHeader(124, 2, 2, 24), {}, rows24), true, 2, 2, 0xFF0000},
      {"header of 16 bytes", image(infoHeader(16, 2, 2, 24), {}, rows24), false, 0, 0},
      {"header of 0 bytes", image(infoHeader(0, 2, 2, 24), {}, rows24), false, 0, 0},
      {"info header, pixels cut short", image(infoHeader(40, 2, 2, 24), {}, {255, 0, 0}), false, 0, 0},
      {"info header, zero width", image(infoHeader(40, 0, 2, 24), {}, rows24), false, 0, 0},
  };
}

}  // namespace nlx::test
