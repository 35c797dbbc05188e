// The extraction operations of the named files a projector carries, as the Library
// module uses them. The module owns this interface; the runtime implements it over its
// settings record (nlx/runtime/record_carried_files.h).
#pragma once

#include <string>

namespace nlx::library {

class CarriedFileSource {
 public:
  virtual ~CarriedFileSource() = default;
  virtual void extractNamedFile(const std::u16string& name, const std::u16string& path) = 0;
  virtual void extractAllNamedFiles(const std::u16string& folder) = 0;
  virtual void extractAllNamedFilesToCurrentDirectory() = 0;
  virtual void extractNamedFileToCurrentDirectory(const std::u16string& name, const std::u16string& fileName) = 0;
  // The file's bytes up to the first zero byte; empty for a name not carried.
  virtual std::u16string namedFileAsText(const std::u16string& name) = 0;
};

}  // namespace nlx::library
