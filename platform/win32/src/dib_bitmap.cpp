#include "nlx/platform/dib_bitmap.h"
#include <cstdlib>
#include <cstring>

namespace nlx::platform {
namespace {

constexpr std::size_t kFileHeaderSize = 14;

// The bytes come from a settings record or a file, so every offset and length the headers
// claim is checked against what is really there before GDI reads any of it. Answers the
// length of the info header with its colour table, or 0 when the image is not complete.
std::size_t completeInfoLength(const std::uint8_t* bytes, std::size_t size) {
  if (size < kFileHeaderSize + sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPFILEHEADER file;
  BITMAPINFOHEADER info;
  std::memcpy(&file, bytes, kFileHeaderSize);
  std::memcpy(&info, bytes + kFileHeaderSize, sizeof info);
  if (info.biSize < sizeof(BITMAPINFOHEADER) || info.biSize > size - kFileHeaderSize) return 0;
  if (info.biWidth <= 0 || info.biHeight == 0 || info.biPlanes != 1) return 0;
  switch (info.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return 0;
  }
  std::uint64_t colours = info.biClrUsed != 0 ? info.biClrUsed : (info.biBitCount <= 8 ? 1u << info.biBitCount : 0);
  std::uint64_t tableBytes = colours * sizeof(RGBQUAD);
  if (info.biCompression == BI_BITFIELDS && info.biSize == sizeof(BITMAPINFOHEADER)) tableBytes += 3 * sizeof(DWORD);
  if (kFileHeaderSize + info.biSize + tableBytes > size) return 0;
  std::size_t infoLength = info.biSize + static_cast<std::size_t>(tableBytes);
  if (file.bfOffBits >= size) return 0;
  std::uint64_t available = size - file.bfOffBits;
  std::uint64_t rows = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(info.biHeight)));
  std::uint64_t stride = (static_cast<std::uint64_t>(info.biWidth) * info.biBitCount + 31) / 32 * 4;
  switch (info.biCompression) {
    case BI_RGB:
    case BI_BITFIELDS: return stride * rows <= available ? infoLength : 0;
    case BI_RLE8:
    case BI_RLE4: return info.biSizeImage != 0 && info.biSizeImage <= available ? infoLength : 0;
    default: return 0;
  }
}

}  // namespace

DibBitmap::~DibBitmap() { clear(); }

void DibBitmap::clear() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

bool DibBitmap::loadFromFileImage(const std::uint8_t* bytes, std::size_t size) {
  clear();
  if (bytes == nullptr || size < 2 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  std::size_t infoLength = completeInfoLength(bytes, size);
  if (infoLength == 0) return false;
  BITMAPFILEHEADER file;
  std::memcpy(&file, bytes, kFileHeaderSize);
  // GDI wants the headers aligned; the image's own copy may sit anywhere.
  auto* info = static_cast<BITMAPINFO*>(std::malloc(infoLength < sizeof(BITMAPINFO) ? sizeof(BITMAPINFO) : infoLength));
  if (info == nullptr) return false;
  std::memset(info, 0, sizeof(BITMAPINFO));
  std::memcpy(info, bytes + kFileHeaderSize, infoLength);
  HDC screen = GetDC(nullptr);
  bitmap_ = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, bytes + file.bfOffBits, info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  std::free(info);
  return bitmap_ != nullptr;
}

int DibBitmap::width() const {
  BITMAP description;
  return bitmap_ != nullptr && GetObjectW(bitmap_, sizeof description, &description) ? description.bmWidth : 0;
}

int DibBitmap::height() const {
  BITMAP description;
  return bitmap_ != nullptr && GetObjectW(bitmap_, sizeof description, &description) ? description.bmHeight : 0;
}

}  // namespace nlx::platform
