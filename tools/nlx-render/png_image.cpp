/*
 * Turns PNG bytes into ARGB pixels and back, with zlib doing the compression and checksums.
 * decodePng walks the chunks to gather header, palette and compressed data, then checks the
 * format, inflates everything in one call, undoes the row filters and converts each pixel.
 * encodePng goes the other way with one fixed format, building its chunks through putChunk. The
 * image is written only after unfiltering, so a palette error can leave it partly filled.
 */
#include "png_image.h"

#include <zlib.h>

#include <cstring>

namespace nlx::render_tool {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t bigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so it begins here.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  putBigEndian(out, static_cast<uint32_t>(crc));
}

// Picks the neighbour closest to a + b - c, ties going to a, then b. For a = 10, b = 20, c = 15
// the distances are 5, 5 and 0, and c is chosen. The tie order is part of the PNG format.
int paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the per-row filters in place; `bpp` is the bytes a pixel takes (at least 1).
bool unfilter(std::vector<uint8_t>& data, size_t rowBytes, int rows, int bpp, std::vector<uint8_t>& out) {
  out.assign(rowBytes * rows, 0);
  for (int y = 0; y < rows; ++y) {
    // Each input row has one filter byte in front, so input rows are rowBytes + 1 apart and output
    // rows rowBytes.
    const uint8_t* in = data.data() + y * (rowBytes + 1);
    uint8_t filter = in[0];
    ++in;
    uint8_t* row = out.data() + y * rowBytes;
    const uint8_t* up = y > 0 ? row - rowBytes : nullptr;
    for (size_t i = 0; i < rowBytes; ++i) {
      // The neighbours to the left, above and above left come from bytes already restored in out;
      // those outside the picture count as 0.
      int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0, b = up ? up[i] : 0,
          c = up && i >= static_cast<size_t>(bpp) ? up[i - bpp] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: return false;
      }
      // The sum wraps at 256, as the format asks: 200 + 100 gives 44.
      row[i] = static_cast<uint8_t>(in[i] + predicted);
    }
  }
  return true;
}

}  // namespace

bool decodePng(const std::vector<uint8_t>& file, Image& image, std::string& error) {
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return error = "not a PNG file", false;
  uint32_t width = 0, height = 0;
  int depth = 0, colorType = -1, interlace = 0;
  std::vector<uint8_t> compressed, palette, paletteAlpha;
  // The 12 bytes are the length, type and checksum around the data. Because this condition holds,
  // the subtraction in the length test cannot wrap.
  for (size_t at = 8; at + 12 <= file.size();) {
    uint32_t length = bigEndian(&file[at]);
    if (length > file.size() - at - 12) return error = "truncated chunk", false;
    std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const uint8_t* data = &file[at + 8];
    if (type == "IHDR" && length >= 13) {
      width = bigEndian(data), height = bigEndian(data + 4);
      depth = data[8], colorType = data[9], interlace = data[12];
    } else if (type == "PLTE") {
      palette.assign(data, data + length);
    } else if (type == "tRNS") {
      paletteAlpha.assign(data, data + length);
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream and can only be inflated once joined in file
      // order.
      compressed.insert(compressed.end(), data, data + length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return error = "bad size", false;
  if (interlace != 0) return error = "interlaced images are not read", false;
  int channels = colorType == 0   ? 1
                 : colorType == 2 ? 3
                 : colorType == 3 ? 1
                 : colorType == 4 ? 2
                 : colorType == 6 ? 4
                                  : 0;
  if (channels == 0 || depth > 8 || (colorType != 0 && colorType != 3 && depth != 8))
    return error = "unsupported pixel format", false;
  // Rows end on whole bytes, so bits are rounded up: 10 pixels of 4 bits need (40 + 7) / 8 = 5
  // bytes.
  size_t rowBytes = (static_cast<size_t>(width) * channels * depth + 7) / 8;
  std::vector<uint8_t> raw((rowBytes + 1) * height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // rawSize goes in as the room available and comes back as the bytes produced, so both too much
  // and too little data are refused.
  if (uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
      rawSize != raw.size())
    return error = "bad image data", false;
  std::vector<uint8_t> rows;
  if (!unfilter(raw, rowBytes, static_cast<int>(height), std::max(1, channels * depth / 8), rows))
    return error = "bad row filter", false;
  image.width = static_cast<int>(width), image.height = static_cast<int>(height);
  image.pixels.assign(static_cast<size_t>(width) * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows.data() + y * rowBytes;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t r, g, b, a = 255;
      if (depth < 8) {
        int bit = static_cast<int>(x * depth);
        // Pixels are packed from the high bits down. With depth 2 and x = 5, bit is 10, so byte 1
        // is shifted right by 8 - 2 - 2 = 4 and masked with 3.
        int v = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
        if (colorType == 3) {
          if (static_cast<size_t>(v) * 3 + 2 >= palette.size()) return error = "colour outside the palette", false;
          r = palette[v * 3], g = palette[v * 3 + 1], b = palette[v * 3 + 2];
          if (static_cast<size_t>(v) < paletteAlpha.size()) a = paletteAlpha[v];
        } else {
          // Stretches the sample to 0 to 255: at depth 2 a value of 2 becomes 2 * 255 / 3 = 170.
          r = g = b = static_cast<uint32_t>(v * 255 / ((1 << depth) - 1));
        }
      } else {
        const uint8_t* p = row + x * channels;
        switch (colorType) {
          case 0: r = g = b = p[0]; break;
          case 2: r = p[0], g = p[1], b = p[2]; break;
          case 3:
            if (static_cast<size_t>(p[0]) * 3 + 2 >= palette.size()) return error = "colour outside the palette", false;
            r = palette[p[0] * 3], g = palette[p[0] * 3 + 1], b = palette[p[0] * 3 + 2];
            if (p[0] < paletteAlpha.size()) a = paletteAlpha[p[0]];
            break;
          case 4: r = g = b = p[0], a = p[1]; break;
          default: r = p[0], g = p[1], b = p[2], a = p[3]; break;
        }
      }
      image.pixels[static_cast<size_t>(y) * width + x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  return true;
}

std::vector<uint8_t> encodePng(const Image& image) {
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  putBigEndian(header, static_cast<uint32_t>(image.width));
  putBigEndian(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
  putChunk(out, "IHDR", header);
  std::vector<uint8_t> raw;
  raw.reserve((static_cast<size_t>(image.width) * 4 + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = image.at(x, y);
      raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                             static_cast<uint8_t>(p >> 24)});
    }
  }
  // compressBound gives the worst-case size; compress2 then sets size to the bytes used, and
  // packed is cut to that.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
  packed.resize(size);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace nlx::render_tool
