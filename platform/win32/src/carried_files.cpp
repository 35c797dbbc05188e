#include "nlx/temp/carried_files.h"

#include <vector>

#include "nlx/platform/paths.h"
#include "nlx/record/file_stream.h"

namespace nlx::temp {

std::u16string withTrailingBackslash(const std::u16string& folder) {
  if (folder.empty() || folder.back() == u'\\') return folder;
  return folder + u'\\';
}

bool extractRuntimeModules(const record::SettingsRecord& record, const std::u16string& folder) {
  const std::u16string prefix = withTrailingBackslash(folder);
  for (size_t index = 0; index < record.runtimeModules.size(); ++index) {
    std::vector<uint8_t> bytes;
    if (!record.runtimeModules[index]->getData(bytes)) return false;
    const std::u16string path = prefix + reinterpret_cast<const char16_t*>(std::to_wstring(index).c_str()) + u".nlm";
    if (!record::FileStream::writeFile(path, bytes.data(), bytes.size())) return false;
  }
  return true;
}

void extractNamedFile(const record::SettingsRecord& record, const std::u16string& name, const std::u16string& path) {
  if (name.empty() || path.empty()) return;
  const record::EmbeddedFile* file = record.findNamedFile(name);
  if (file == nullptr) return;
  std::vector<uint8_t> bytes;
  if (!file->getData(bytes)) return;
  record::FileStream::writeFile(path, bytes.data(), bytes.size());
}

bool isPlainFileName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(u"\\/:") == std::u16string::npos;
}

void extractAllNamedFiles(const record::SettingsRecord& record, const std::u16string& folder) {
  if (folder.empty()) return;
  const std::u16string prefix = withTrailingBackslash(folder);
  for (const auto& [name, file] : record.namedFiles) {  // the map keeps ascending name order
    if (isPlainFileName(name)) extractNamedFile(record, name, prefix + name);
  }
}

void extractAllNamedFilesToCurrentDirectory(const record::SettingsRecord& record) {
  extractAllNamedFiles(record, platform::getCurrentDirectory());
}

void extractNamedFileToCurrentDirectory(const record::SettingsRecord& record, const std::u16string& name,
                                        const std::u16string& fileName) {
  if (name.empty() || fileName.empty()) return;
  extractNamedFile(record, name, withTrailingBackslash(platform::getCurrentDirectory()) + fileName);
}

std::u16string namedFileAsText(const record::SettingsRecord& record, const std::u16string& name) {
  if (name.empty()) return {};
  const record::EmbeddedFile* file = record.findNamedFile(name);
  std::vector<uint8_t> bytes;
  if (file == nullptr || !file->getData(bytes)) return {};
  std::u16string text;
  text.reserve(bytes.size());
  for (uint8_t byte : bytes) {
    if (byte == 0) break;
    text.push_back(static_cast<char16_t>(byte));
  }
  return text;
}

}  // namespace nlx::temp
