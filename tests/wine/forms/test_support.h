// Small helpers the forms tests share: scratch folders, file contents, wide casts.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace nlx::test {

inline const wchar_t* w(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// A fresh folder under the temporary path, removed again with everything in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::u16string& name);
  ~ScratchFolder();
  const std::u16string& path() const { return path_; }

 private:
  std::u16string path_;
};

bool fileExists(const std::u16string& path);
// The whole file, or the empty text when it cannot be read.
std::string fileBytes(const std::u16string& path);
bool writeBytes(const std::u16string& path, const std::string& bytes);
// Names in the folder other than "." and "..".
std::vector<std::u16string> folderEntries(const std::u16string& folder);

}  // namespace nlx::test
