// The settings record appended to a projector: title and kind, form definitions, carried
// files, variables, images and password. One implementation serves the runtime (reader)
// and the packer (writer).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nlx/record/embedded_file.h"
#include "nlx/record/form_definition.h"
#include "nlx/record/protected_string.h"
#include "nlx/record/stored_image.h"

namespace nlx::record {

class FileStream;
class RecordWriter;

enum class ProjectKind : int32_t { Ordinary = 0, Screensaver = 1, Kiosk = 2 };

// Format versions of a stored record and of each of its form definitions. The in-memory
// record does not keep them; tools ask for them when reading and choose them when writing.
struct RecordVersions {
  int32_t record = 0;
  std::vector<int32_t> forms;  // one per definition; a missing entry writes the latest
};

class SettingsRecord {
 public:
  // The newest version this code reads and writes; higher versions read as this one.
  static constexpr int32_t kLatestVersion = 11;

  template <typename T>
  using NamedMap = std::map<std::u16string, std::unique_ptr<T>>;

  SettingsRecord() = default;
  SettingsRecord(SettingsRecord&&) = default;
  SettingsRecord& operator=(SettingsRecord&&) = default;

  // Reads the fields that follow the marker. On any failure the record is reset to its
  // initial, empty state and false is returned. versions, when given, receives the stored
  // versions of a successful read.
  bool read(FileStream& stream, RecordVersions* versions = nullptr);
  // Writes the fields of the given versions (record 1 to 11), without the marker.
  void write(RecordWriter& writer, const RecordVersions& versions) const;
  void write(RecordWriter& writer, int32_t version = kLatestVersion) const {
    write(writer, RecordVersions{version, {}});
  }
  void reset() { *this = SettingsRecord(); }

  EmbeddedFile* findNamedFile(const std::u16string& name) const;
  ProtectedString* findSecureVariable(const std::u16string& name) const;
  ProtectedString* findGlobalVariable(const std::u16string& name) const;

  // The unscrambled, uncompressed images; false when absent or damaged.
  bool splashBitmap(std::vector<uint8_t>& out) const { return splashImage.unpack(ScrambleKind::SplashImage, out); }
  bool trayIcon(std::vector<uint8_t>& out) const { return trayIconImage.unpack(ScrambleKind::TrayIconImage, out); }

  std::vector<std::unique_ptr<FormDefinition>> forms;
  int32_t projectKind = 0;
  std::u16string title;
  std::u16string reservedText1;
  bool trayIconAtStart = false;
  bool showInTaskbar = false;
  bool splashEnabled = false;
  std::u16string reservedText2;
  int32_t splashWidth = 0;
  int32_t splashHeight = 0;
  int32_t splashDuration = 0;
  std::vector<std::unique_ptr<EmbeddedFile>> runtimeModules;   // version 2
  NamedMap<ProtectedString> secureVariables;                   // version 3
  NamedMap<EmbeddedFile> namedFiles;                           // version 4
  std::vector<std::unique_ptr<ProtectedString>> reservedList;  // version 5
  int32_t reservedNumbers[4] = {0, 0, 0, 0};
  bool reservedFlag1 = false;
  std::u16string reservedText3;
  bool passwordRequired = false;
  int32_t scriptMemoryMiB = 0;                // the scripts' memory budget in MiB; 0: the player's default
  StoredImage splashImage;                    // version 6
  std::u16string password;                    // version 7
  StoredImage trayIconImage;                  // version 8
  NamedMap<ProtectedString> globalVariables;  // version 9
  std::u16string reservedTexts[7];            // version 10: reserved texts 4 to 10
  bool reservedFlag2 = false;                 // version 11

 private:
  bool readFields(FileStream& stream, RecordVersions& versions);
};

// Finds the marker in the file at path and reads the record that follows it into record.
// False when the file cannot be opened, holds no marker or the record cannot be read; the
// record is then empty.
bool loadSettingsRecord(const std::u16string& path, SettingsRecord& record, RecordVersions* versions = nullptr);

}  // namespace nlx::record
