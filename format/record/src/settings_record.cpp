#include "nlx/record/settings_record.h"

#include <new>

#include "nlx/record/file_stream.h"
#include "nlx/record/record_marker.h"
#include "nlx/record/record_writer.h"

namespace nlx::record {

namespace {

template <typename T>
T* findIn(const SettingsRecord::NamedMap<T>& map, const std::u16string& name) {
  const auto it = map.find(name);
  return it == map.end() ? nullptr : it->second.get();
}

// A count, then entries; each entry is added as soon as it has been read in full.
template <typename T, typename ReadEntry>
bool readList(FileStream& s, std::vector<std::unique_ptr<T>>& list, ReadEntry readEntry) {
  int32_t count = 0;
  if (!s.readInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<T>();
    if (!readEntry(*entry)) return false;
    list.push_back(std::move(entry));
  }
  return true;
}

// A count, then (name, value) pairs. The name text is shared by all entries, so a name of
// length 0 repeats the previous entry's name; a repeated name replaces the earlier entry.
template <typename T, typename ReadValue>
bool readMap(FileStream& s, SettingsRecord::NamedMap<T>& map, ReadValue readValue) {
  int32_t count = 0;
  if (!s.readInt32(count)) return false;
  std::u16string name;
  for (int32_t i = 0; i < count; ++i) {
    if (!s.readString(name, true)) return false;
    auto value = std::make_unique<T>();
    if (!readValue(*value)) return false;
    map[name] = std::move(value);
  }
  return true;
}

template <typename T, typename WriteValue>
void writeMap(RecordWriter& w, const SettingsRecord::NamedMap<T>& map, WriteValue writeValue) {
  w.writeInt32(static_cast<int32_t>(map.size()));
  for (const auto& [name, value] : map) {
    w.writeString(name);
    writeValue(*value);
  }
}

}  // namespace

bool SettingsRecord::read(FileStream& stream, RecordVersions* versions) {
  SettingsRecord fresh;
  RecordVersions stored;
  bool ok = false;
  try {
    ok = fresh.readFields(stream, stored);
  } catch (const std::bad_alloc&) { ok = false; }
  if (!ok) {
    reset();
    return false;
  }
  *this = std::move(fresh);
  if (versions) *versions = std::move(stored);
  return true;
}

bool SettingsRecord::readFields(FileStream& s, RecordVersions& versions) {
  int32_t& version = versions.record;
  const auto readProtected = [&s](ProtectedString& value) { return value.loadFrom(s); };
  const auto readFile = [&s](EmbeddedFile& file) { return file.read(s); };

  if (!(s.readInt32(version) && s.readInt32(projectKind) && s.readString(title, true) &&
        s.readString(reservedText1, true) && s.readBool32(trayIconAtStart) && s.readBool32(showInTaskbar) &&
        s.readBool32(splashEnabled) && s.readString(reservedText2, true) && s.readInt32(splashWidth) &&
        s.readInt32(splashHeight) && s.readInt32(splashDuration)))
    return false;
  const auto readForm = [&s, &versions](FormDefinition& form) {
    int32_t formVersion = 0;
    if (!form.read(s, &formVersion)) return false;
    versions.forms.push_back(formVersion);
    return true;
  };
  if (!readList(s, forms, readForm)) return false;
  if (version >= 2 && !readList(s, runtimeModules, readFile)) return false;
  if (version >= 3 && !readMap(s, secureVariables, readProtected)) return false;
  if (version >= 4 && !readMap(s, namedFiles, readFile)) return false;
  if (version >= 5) {
    if (!readList(s, reservedList, readProtected)) return false;
    for (auto& number : reservedNumbers)
      if (!s.readInt32(number)) return false;
    if (!(s.readBool32(reservedFlag1) && s.readString(reservedText3, true) && s.readBool32(passwordRequired) &&
          s.readInt32(scriptMemoryMiB)))
      return false;
  }
  if (version >= 6 && !splashImage.read(s)) return false;
  if (version >= 7 && !s.readString(password, true)) return false;
  if (version >= 8 && !trayIconImage.read(s)) return false;
  if (version >= 9 && !readMap(s, globalVariables, readProtected)) return false;
  if (version >= 10) {
    for (auto& text : reservedTexts)
      if (!s.readString(text, true)) return false;
  }
  if (version >= 11 && !s.readBool32(reservedFlag2)) return false;
  return true;
}

void SettingsRecord::write(RecordWriter& w, const RecordVersions& versions) const {
  const int32_t version = versions.record;
  const auto writeProtected = [&w](const ProtectedString& value) { value.writeTo(w); };
  const auto writeFile = [&w](const EmbeddedFile& file) { file.write(w); };

  w.writeInt32(version);
  w.writeInt32(projectKind);
  w.writeString(title);
  w.writeString(reservedText1);
  w.writeBool32(trayIconAtStart);
  w.writeBool32(showInTaskbar);
  w.writeBool32(splashEnabled);
  w.writeString(reservedText2);
  w.writeInt32(splashWidth);
  w.writeInt32(splashHeight);
  w.writeInt32(splashDuration);
  w.writeInt32(static_cast<int32_t>(forms.size()));
  for (size_t i = 0; i < forms.size(); ++i)
    forms[i]->write(w, i < versions.forms.size() ? versions.forms[i] : FormDefinition::kLatestVersion);
  if (version >= 2) {
    w.writeInt32(static_cast<int32_t>(runtimeModules.size()));
    for (const auto& module : runtimeModules) module->write(w);
  }
  if (version >= 3) writeMap(w, secureVariables, writeProtected);
  if (version >= 4) writeMap(w, namedFiles, writeFile);
  if (version >= 5) {
    w.writeInt32(static_cast<int32_t>(reservedList.size()));
    for (const auto& value : reservedList) value->writeTo(w);
    for (const auto number : reservedNumbers) w.writeInt32(number);
    w.writeBool32(reservedFlag1);
    w.writeString(reservedText3);
    w.writeBool32(passwordRequired);
    w.writeInt32(scriptMemoryMiB);
  }
  if (version >= 6) splashImage.write(w);
  if (version >= 7) w.writeString(password);
  if (version >= 8) trayIconImage.write(w);
  if (version >= 9) writeMap(w, globalVariables, writeProtected);
  if (version >= 10) {
    for (const auto& text : reservedTexts) w.writeString(text);
  }
  if (version >= 11) w.writeBool32(reservedFlag2);
}

EmbeddedFile* SettingsRecord::findNamedFile(const std::u16string& name) const { return findIn(namedFiles, name); }

ProtectedString* SettingsRecord::findSecureVariable(const std::u16string& name) const {
  return findIn(secureVariables, name);
}

ProtectedString* SettingsRecord::findGlobalVariable(const std::u16string& name) const {
  return findIn(globalVariables, name);
}

bool loadSettingsRecord(const std::u16string& path, SettingsRecord& record, RecordVersions* versions) {
  record.reset();
  FileStream stream;
  if (!stream.open(path, "rb")) return false;
  if (!findRecordMarker(stream)) return false;
  return record.read(stream, versions);
}

}  // namespace nlx::record
