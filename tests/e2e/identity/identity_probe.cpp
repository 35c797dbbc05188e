// Reads a packed projector back with Windows' own calls and prints what they answer, one
// "name value" line each: the icon Explorer shows (ExtractIconExW), the application icon's
// sizes, the version resource (GetFileVersionInfoW, VerQueryValueW) and the header checksum
// (MapFileAndCheckSumW).
//   identity_probe.exe FILE.exe
#include <windows.h>
#include <imagehlp.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The colour of the icon's middle pixel as RRGGBB, and its width.
void describeIcon(const char* label, HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) {
    std::printf("%s none\n", label);
    return;
  }
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = bitmap.bmWidth;
  format.bmiHeader.biHeight = -bitmap.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  std::vector<DWORD> pixels(size_t(bitmap.bmWidth) * bitmap.bmHeight);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  const DWORD middle = pixels.empty() ? 0 : pixels[size_t(bitmap.bmHeight / 2) * bitmap.bmWidth + bitmap.bmWidth / 2];
  std::printf("%s %ld %06lX\n", label, bitmap.bmWidth, middle & 0xFFFFFF);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

std::string narrow(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(*text < 128 ? char(*text) : '?');
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const wchar_t* path = argv[1];

  std::printf("icon-groups %u\n", ExtractIconExW(path, -1, nullptr, nullptr, 0));
  HICON large = nullptr, small = nullptr;
  ExtractIconExW(path, 0, &large, &small, 1);
  describeIcon("explorer-large", large);
  describeIcon("explorer-small", small);
  if (large) DestroyIcon(large);
  if (small) DestroyIcon(small);

  HMODULE file = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // The sizes the application icon's group lists (a width of 0 stands for 256).
  HRSRC group = file ? FindResourceW(file, MAKEINTRESOURCEW(107), MAKEINTRESOURCEW(14)) : nullptr;
  const BYTE* entries = group ? static_cast<const BYTE*>(LockResource(LoadResource(file, group))) : nullptr;
  std::string sizes;
  for (int i = 0; entries && i < (entries[4] | entries[5] << 8); ++i)
    sizes += " " + std::to_string(entries[6 + 14 * i] ? entries[6 + 14 * i] : 256);
  std::printf("icon107-sizes%s\n", sizes.c_str());
  for (int size : {16, 32, 48, 256}) {
    HICON icon =
        file ? static_cast<HICON>(LoadImageW(file, MAKEINTRESOURCEW(107), IMAGE_ICON, size, size, 0)) : nullptr;
    const std::string label = "icon107-" + std::to_string(size);
    describeIcon(label.c_str(), icon);
    if (icon) DestroyIcon(icon);
  }
  if (file) FreeLibrary(file);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  std::vector<BYTE> info(size ? size : 1);
  if (size && GetFileVersionInfoW(path, 0, size, info.data())) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
      std::printf("fixed-file-version %lu.%lu.%lu.%lu\nfixed-product-version %lu.%lu.%lu.%lu\n",
                  fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
                  fixed->dwFileVersionLS & 0xFFFF, fixed->dwProductVersionMS >> 16, fixed->dwProductVersionMS & 0xFFFF,
                  fixed->dwProductVersionLS >> 16, fixed->dwProductVersionLS & 0xFFFF);
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
                                L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
      const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
      wchar_t* text = nullptr;
      UINT chars = 0;
      if (VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&text), &chars) && text)
        std::printf("%s %s\n", narrow(name).c_str(), narrow(text).c_str());
    }
  } else {
    std::printf("version-info none\n");
  }

  DWORD header = 0, computed = 0;
  if (MapFileAndCheckSumW(path, &header, &computed) == CHECKSUM_SUCCESS)
    std::printf("checksum %s\n", header == computed && header != 0 ? "matches" : "stale");
  return 0;
}
