// Test libraries on disk: their paths, scratch folders to load them from, and whether a
// library is still mapped into this process.
#pragma once

#include <string>
#include <vector>

namespace nlx::testing {

// Path of a built test library by file name, e.g. "refusing.nlm".
std::u16string testModulePath(const std::u16string& fileName);
std::u16string sampleModulePath();

// A fresh folder under the temporary folder, removed with its contents at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::u16string& path() const { return path_; }
  // Copies `source` into the folder under `fileName`; false when copying failed.
  bool add(const std::u16string& source, const std::u16string& fileName);
  bool addText(const std::u16string& fileName, const std::string& text);
  bool addFolder(const std::u16string& name);
  std::u16string pathOf(const std::u16string& fileName) const { return path_ + u"\\" + fileName; }

 private:
  std::u16string path_;
};

// True while a library loaded from `path` is mapped into this process.
bool isLibraryLoaded(const std::u16string& path);

}  // namespace nlx::testing
