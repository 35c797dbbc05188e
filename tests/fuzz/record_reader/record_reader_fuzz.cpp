// Fuzz entry for the settings-record reader: the input is a whole projector file. The
// reader must never crash, and whatever it accepts must survive writing and reading again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "nlx/record/file_stream.h"
#include "nlx/record/record_marker.h"
#include "nlx/record/record_writer.h"
#include "nlx/record/settings_record.h"

namespace {

// Images and shapes name the size they inflate to; a damaged one may claim gigabytes,
// which the reader would try to allocate. Keep the fuzzer's memory small.
constexpr int32_t kLargestUnpackedImage = 1 << 24;

std::vector<uint8_t> written(const nlx::record::SettingsRecord& record, const nlx::record::RecordVersions& versions) {
  nlx::record::RecordWriter writer;
  record.write(writer, versions);
  return writer.take();
}

void exercise(const nlx::record::SettingsRecord& record) {
  std::vector<uint8_t> bytes;
  if (record.splashImage.imageLength <= kLargestUnpackedImage) record.splashBitmap(bytes);
  if (record.trayIconImage.imageLength <= kLargestUnpackedImage) record.trayIcon(bytes);
  for (const auto& form : record.forms) {
    form->copyMovie(bytes);
    form->copyPreviewMovie(bytes);
    form->movieSwfVersion();
    if (form->shapeLength <= kLargestUnpackedImage) form->copyShapeBitmap(bytes);
  }
  for (const auto& [name, value] : record.secureVariables) value->value();
  for (const auto& [name, value] : record.globalVariables) value->value();
  for (const auto& [name, file] : record.namedFiles) file->getData(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::tmpfile();
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::rewind(file);
  nlx::record::FileStream stream(file, true);
  if (!nlx::record::findRecordMarker(stream)) return 0;
  nlx::record::SettingsRecord record;
  nlx::record::RecordVersions versions;
  if (!record.read(stream, &versions)) {
    if (!record.forms.empty() || !record.title.empty()) std::abort();  // a failed read leaves it empty
    return 0;
  }
  exercise(record);

  // What was accepted writes out and reads back to the same bytes.
  const auto first = written(record, versions);
  std::FILE* again = std::tmpfile();
  std::fwrite(first.data(), 1, first.size(), again);
  std::rewind(again);
  nlx::record::FileStream secondStream(again, true);
  nlx::record::SettingsRecord second;
  nlx::record::RecordVersions secondVersions;
  if (!second.read(secondStream, &secondVersions)) std::abort();
  if (written(second, secondVersions) != first) std::abort();
  return 0;
}
