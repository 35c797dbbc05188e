// Runs a piece of work in another current directory and goes back to the one before,
// however the work ends.
#pragma once
#include <string>

namespace nlx::kiosk {

class CurrentDirectoryScope {
 public:
  // An empty or unreachable folder leaves the current directory where it is.
  explicit CurrentDirectoryScope(const char16_t* folder);
  ~CurrentDirectoryScope();
  CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
  CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

 private:
  std::u16string previous_;
  bool changed_ = false;
};

// The process's current directory; empty when it cannot be read.
std::u16string currentDirectory();

}  // namespace nlx::kiosk
