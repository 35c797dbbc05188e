#include "icon_file.h"

namespace nlx::pack {

namespace {

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t read16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
void add16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void add32(std::vector<uint8_t>& b, uint32_t v) {
  add16(b, uint16_t(v));
  add16(b, uint16_t(v >> 16));
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kDirectoryEntry = 16;

// The sizes of the bitmap info headers (BITMAPINFOHEADER and its V2 to V5 successors).
bool isBitmapHeader(const std::vector<uint8_t>& b) {
  if (b.size() < 40) return false;
  const uint32_t size = read32(b, 0);
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool isPng(const std::vector<uint8_t>& b) {
  if (b.size() < 8) return false;
  for (size_t i = 0; i < 8; ++i)
    if (b[i] != kPngSignature[i]) return false;
  return true;
}

}  // namespace

std::vector<IconImage> readIconFile(const std::vector<uint8_t>& file, std::string* problem) {
  if (file.size() < 6 || read16(file, 0) != 0 || read16(file, 2) != 1) {
    *problem = "not an ICO icon file";
    return {};
  }
  const size_t count = read16(file, 4);
  if (count == 0 || file.size() < 6 + count * kDirectoryEntry) {
    *problem = count == 0 ? "the icon file holds no image" : "the icon file's directory is cut short";
    return {};
  }
  std::vector<IconImage> images;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 6 + i * kDirectoryEntry;
    const uint32_t size = read32(file, at + 8), offset = read32(file, at + 12);
    const std::string which = "icon image " + std::to_string(i + 1);
    if (offset > file.size() || file.size() - offset < size || size < 8) {
      *problem = which + " lies beyond the end of the file";
      return {};
    }
    IconImage image{file[at],
                    file[at + 1],
                    file[at + 2],
                    read16(file, at + 4),
                    read16(file, at + 6),
                    std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size)};
    const bool png = isPng(image.bytes);
    if (!png && !isBitmapHeader(image.bytes)) {
      *problem = which + " is neither a bitmap nor a PNG image";
      return {};
    }
    // Icon files often leave planes and depth at 0; Windows picks images by them.
    if (image.planes == 0) image.planes = 1;
    if (image.bitCount == 0) image.bitCount = png ? 32 : read16(image.bytes, 14);
    images.push_back(std::move(image));
  }
  return images;
}

std::vector<uint8_t> iconGroupResource(const std::vector<IconImage>& images, uint16_t firstId) {
  std::vector<uint8_t> group;
  add16(group, 0);
  add16(group, 1);
  add16(group, uint16_t(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    const IconImage& image = images[i];
    group.insert(group.end(), {image.width, image.height, image.colourCount, 0});
    add16(group, image.planes);
    add16(group, image.bitCount);
    add32(group, uint32_t(image.bytes.size()));
    add16(group, uint16_t(firstId + i));
  }
  return group;
}

}  // namespace nlx::pack
