// The facts of the API description as this Windows machine and the running program
// give them at the moment of asking.
#pragma once

#include "nlx/api/api_constants.h"

namespace nlx::api {

class WindowsSystemFacts : public SystemFacts {
 public:
  std::u16string executableFileName(size_t bufferChars) const override;
  int screenWidth() const override;
  int screenHeight() const override;
  std::u16string temporaryPath() const override;
  std::u16string specialFolder(int csidl) const override;
};

}  // namespace nlx::api
