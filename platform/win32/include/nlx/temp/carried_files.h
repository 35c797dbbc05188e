// Files carried in the settings record written to disk: the runtime modules into the
// temporary folder at start-up, and the named files wherever a movie asks for them.
#pragma once
#include <string>

#include "nlx/record/settings_record.h"

namespace nlx::temp {

// `folder` with a trailing backslash (the empty text stays empty).
std::u16string withTrailingBackslash(const std::u16string& folder);

// Writes runtime module i as folder\i.nlm, in record order. False at the first one that
// cannot be unscrambled, created or fully written; those written before it stay.
bool extractRuntimeModules(const record::SettingsRecord& record, const std::u16string& folder);

// Writes the named file to `path`, replacing what is there. Silent: an empty name or
// path, an unknown name or an unwritable path write nothing (a short write is not
// reported either).
void extractNamedFile(const record::SettingsRecord& record, const std::u16string& name, const std::u16string& path);

// True for a name that stays inside the folder it is written to: not empty, not "." or
// "..", and without a path separator or a drive colon.
bool isPlainFileName(const std::u16string& name);

// Every named file, in ascending name order, as folder\name. Names that are not plain
// file names are skipped, so nothing is written outside the folder.
void extractAllNamedFiles(const record::SettingsRecord& record, const std::u16string& folder);
void extractAllNamedFilesToCurrentDirectory(const record::SettingsRecord& record);
void extractNamedFileToCurrentDirectory(const record::SettingsRecord& record, const std::u16string& name,
                                        const std::u16string& fileName);

// The named file's bytes up to the first zero byte, each byte as the UTF-16 unit of the
// same value (the runtime library's default locale). Empty for an unknown name.
std::u16string namedFileAsText(const record::SettingsRecord& record, const std::u16string& name);

}  // namespace nlx::temp
