#include "resource_fetch.h"

#include <mutex>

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

}  // namespace

long addResourceHandler(flash::ResourceHandler handler, void* parameter) {
  if (!handler) return 0;
  std::lock_guard<std::mutex> hold(registryLock());
  registry().push_back(Registration{handler, parameter});
  return static_cast<long>(registry().size());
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
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) { ok = false; break; }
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
  if (!isAbsolutePath(path) && !base.empty()) {
    std::u16string joined = base;
    if (joined.rfind(u"file:///", 0) == 0) joined = joined.substr(8);
    if (joined.back() != u'\\' && joined.back() != u'/') joined += u'\\';
    path = joined + path;
  }
  return readWholeFile(path, bytes);
}

}  // namespace nlx::control
