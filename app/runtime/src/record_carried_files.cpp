#include "nlx/runtime/record_carried_files.h"

#include "nlx/temp/carried_files.h"

namespace nlx::runtime {

void RecordCarriedFiles::extractNamedFile(const std::u16string& name, const std::u16string& path) {
  temp::extractNamedFile(settings_, name, path);
}

void RecordCarriedFiles::extractAllNamedFiles(const std::u16string& folder) {
  temp::extractAllNamedFiles(settings_, folder);
}

void RecordCarriedFiles::extractAllNamedFilesToCurrentDirectory() {
  temp::extractAllNamedFilesToCurrentDirectory(settings_);
}

void RecordCarriedFiles::extractNamedFileToCurrentDirectory(const std::u16string& name,
                                                            const std::u16string& fileName) {
  temp::extractNamedFileToCurrentDirectory(settings_, name, fileName);
}

std::u16string RecordCarriedFiles::namedFileAsText(const std::u16string& name) {
  return temp::namedFileAsText(settings_, name);
}

}  // namespace nlx::runtime
