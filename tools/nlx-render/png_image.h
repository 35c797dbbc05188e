// PNG files read and written with zlib: enough of the format for reference pictures
// (8-bit grey, RGB, RGBA and palette images of 1 to 8 bits, not interlaced) and for
// writing our own pictures as 8-bit RGBA.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nlx::render_tool {

// Straight (not premultiplied) colours, one 0xAARRGGBB value a pixel, rows top down.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The file's bytes as an image; false with `error` set for what is not read.
bool decodePng(const std::vector<uint8_t>& file, Image& image, std::string& error);
std::vector<uint8_t> encodePng(const Image& image);

}  // namespace nlx::render_tool
