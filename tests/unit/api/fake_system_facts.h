// Machine facts chosen by a test. The program's name is cut to the buffer it is read
// with, as the system does.
#pragma once

#include <map>
#include <string>

#include "nlx/api/api_constants.h"

namespace nlx::testing {

class FakeSystemFacts : public api::SystemFacts {
 public:
  std::u16string programName = u"C:\\Apps\\Show\\run.exe";
  int width = 1024;
  int height = 768;
  std::u16string temp = u"C:\\TEMP\\";
  std::map<int, std::u16string> folders;  // unlisted folders cannot be resolved

  std::u16string executableFileName(size_t bufferChars) const override { return programName.substr(0, bufferChars); }
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }
  std::u16string temporaryPath() const override { return temp; }
  std::u16string specialFolder(int csidl) const override {
    auto found = folders.find(csidl);
    return found != folders.end() ? found->second : std::u16string();
  }
};

}  // namespace nlx::testing
