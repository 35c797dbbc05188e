#include "nlx/api/read_ahead_system_facts.h"

#include <windows.h>
#include <objbase.h>

namespace nlx::api {

ReadAheadSystemFacts::ReadAheadSystemFacts() {
  reading_ = std::thread([this] {
    // The shell may use COM for some folders; this thread sets it up for itself.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const SpecialFolderRow& row : specialFolderRows())
      if (!folders_.count(row.csidl)) folders_[row.csidl] = WindowsSystemFacts::specialFolder(row.csidl);
    if (SUCCEEDED(com)) CoUninitialize();
  });
}

ReadAheadSystemFacts::~ReadAheadSystemFacts() { waitForReading(); }

void ReadAheadSystemFacts::waitForReading() const {
  if (reading_.joinable()) reading_.join();
}

std::u16string ReadAheadSystemFacts::specialFolder(int csidl) const {
  waitForReading();
  const auto found = folders_.find(csidl);
  return found != folders_.end() ? found->second : WindowsSystemFacts::specialFolder(csidl);
}

}  // namespace nlx::api
