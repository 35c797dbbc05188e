// The Library module's file source in the runtime: the named files of the settings
// record, written to disk or read as text by the extraction helpers.
#pragma once

#include <string>

#include "nlx/library/carried_file_source.h"
#include "nlx/record/settings_record.h"

namespace nlx::runtime {

class RecordCarriedFiles : public library::CarriedFileSource {
 public:
  // `settings` is borrowed: the runtime's record, which outlives the module's calls.
  explicit RecordCarriedFiles(const record::SettingsRecord& settings) : settings_(settings) {}

  void extractNamedFile(const std::u16string& name, const std::u16string& path) override;
  void extractAllNamedFiles(const std::u16string& folder) override;
  void extractAllNamedFilesToCurrentDirectory() override;
  void extractNamedFileToCurrentDirectory(const std::u16string& name, const std::u16string& fileName) override;
  std::u16string namedFileAsText(const std::u16string& name) override;

 private:
  const record::SettingsRecord& settings_;
};

}  // namespace nlx::runtime
