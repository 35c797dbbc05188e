#include "resource_fetch.h"

#include <mutex>
#include <string_view>

namespace nlx::control {

namespace {

struct Registration {
  flash::ResourceHandler handler;
  void* parameter;
};

std::mutex& registryLock() {
  static std::mutex lock;
  return lock;
}
std::vector<Registration>& registry() {
  static std::vector<Registration> handlers;
  return handlers;
}

bool readStream(IStream* stream, std::vector<uint8_t>& bytes) {
  bytes.clear();
  uint8_t chunk[65536];
  while (true) {
    ULONG got = 0;
    HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr)) return false;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got == 0 || hr == S_FALSE) return true;
  }
}

bool isAbsolutePath(const std::u16string& p) {
  return (p.size() >= 2 && p[1] == u':') || (!p.empty() && (p[0] == u'\\' || p[0] == u'/'));
}

bool startsWithDrive(const std::u16string& p, size_t at) {
  if (p.size() < at + 2 || p[at + 1] != u':') return false;
  char16_t c = p[at];
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Characters a file URL carries as they are; the rest travel as %XX of their UTF-8 bytes,
// so a script's unescape gives the path back exactly ('+' included, which unescape reads
// as a space).
bool keptInUrl(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return true;
  return std::u16string_view(u"-_.~/:!$&'()*,;=@").find(c) != std::u16string_view::npos;
}

}  // namespace

long addResourceHandler(flash::ResourceHandler handler, void* parameter) {
  if (!handler) return 0;
  std::lock_guard<std::mutex> hold(registryLock());
  registry().push_back(Registration{handler, parameter});
  return static_cast<long>(registry().size());
}

std::u16string fileUrlOf(const std::u16string& path) {
  if (!startsWithDrive(path, 0)) return path;
  std::u16string url = u"file:///";
  static const char16_t hex[] = u"0123456789ABCDEF";
  for (size_t i = 0; i < path.size(); ++i) {
    char16_t c = path[i] == u'\\' ? u'/' : path[i];
    if (keptInUrl(c)) {
      url += c;
      continue;
    }
    size_t units = (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size()) ? 2 : 1;
    char utf8[8];
    int n = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(path.data() + i), static_cast<int>(units),
                                utf8, sizeof utf8, nullptr, nullptr);
    for (int k = 0; k < n; ++k) {
      auto b = static_cast<unsigned char>(utf8[k]);
      url += u'%';
      url += hex[b >> 4];
      url += hex[b & 15];
    }
    i += units - 1;
  }
  return url;
}

bool readWholeFile(const std::u16string& path, std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  bool ok = true;
  uint8_t chunk[65536];
  while (true) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  CloseHandle(file);
  return ok;
}

bool fetchResource(const std::u16string& url, const std::u16string& base, std::vector<uint8_t>& bytes) {
  std::vector<Registration> handlers;
  {
    std::lock_guard<std::mutex> hold(registryLock());
    handlers = registry();
  }
  for (const Registration& r : handlers) {
    IStream* stream = nullptr;
    HRESULT hr = r.handler(reinterpret_cast<const wchar_t*>(url.c_str()), &stream, nullptr, r.parameter);
    if (hr == S_OK && stream) {
      bool ok = readStream(stream, bytes);
      stream->Release();
      if (ok) return true;
    } else if (stream) {
      stream->Release();
    }
  }
  std::u16string path = url;
  if (path.rfind(u"file:///", 0) == 0) path = path.substr(8);
  else if (path.rfind(u"file://", 0) == 0) path = path.substr(7);
  else if (path.find(u"://") != std::u16string::npos) return false;  // a web address the handlers did not serve
  // A movie that rebuilt its own folder from its URL may keep a slash before the drive.
  if (path.size() > 2 && (path[0] == u'\\' || path[0] == u'/') && startsWithDrive(path, 1)) path = path.substr(1);
  if (!isAbsolutePath(path) && !base.empty()) {
    std::u16string joined = base;
    if (joined.rfind(u"file:///", 0) == 0) joined = joined.substr(8);
    if (joined.back() != u'\\' && joined.back() != u'/') joined += u'\\';
    path = joined + path;
  }
  return readWholeFile(path, bytes);
}

}  // namespace nlx::control
