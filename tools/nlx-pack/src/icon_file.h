// Icon files (.ico) and the icon resources Windows keeps them as: one icon resource per image
// and a group that lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nlx::pack {

struct IconImage {
  uint8_t width, height, colourCount;
  uint16_t planes, bitCount;
  std::vector<uint8_t> bytes;  // a bitmap (info header, pixels, mask) or a PNG file
};

// The images of an icon file; an empty text, or in *problem what is wrong with the file.
std::vector<IconImage> readIconFile(const std::vector<uint8_t>& file, std::string* problem);

// The group resource naming the images by their resource numbers, firstId upwards.
std::vector<uint8_t> iconGroupResource(const std::vector<IconImage>& images, uint16_t firstId);

}  // namespace nlx::pack
