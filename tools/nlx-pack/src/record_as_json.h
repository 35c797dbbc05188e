// The settings record shown as JSON with the keys of the project file.
#pragma once

#include <nlohmann/json.hpp>

#include "nlx/record/settings_record.h"

namespace nlx::pack {

// Carried files appear as {"bytes": size, "crc32": "xxxxxxxx"} of their plain content.
// Variable values and the password appear as "(hidden)" unless showSecrets is set.
nlohmann::ordered_json describeRecord(const record::SettingsRecord& record, const record::RecordVersions& versions,
                                      bool showSecrets);

inline constexpr const char* kHiddenText = "(hidden)";

}  // namespace nlx::pack
