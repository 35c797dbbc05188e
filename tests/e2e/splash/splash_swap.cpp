// Writes a projector whose record is that of a packed projector with another splash
// bitmap stored in it, taken as it is: the packer refuses bitmaps the runtime cannot show,
// so this is how a record with a damaged one is made.
//   splash_swap PACKED.exe BITMAP RUNTIME.exe OUT.exe
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nlx/record/record_writer.h"
#include "nlx/record/settings_record.h"

namespace {

std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: splash_swap PACKED.exe BITMAP RUNTIME.exe OUT.exe\n");
    return 2;
  }
  const std::string packed = argv[1];
  nlx::record::SettingsRecord record;
  nlx::record::RecordVersions versions;
  if (!nlx::record::loadSettingsRecord(std::u16string(packed.begin(), packed.end()), record, &versions)) {
    std::fprintf(stderr, "%s: no readable record\n", argv[1]);
    return 1;
  }
  if (!record.splashImage.pack(nlx::record::ScrambleKind::SplashImage, readFile(argv[2]))) return 1;
  nlx::record::RecordWriter writer;
  writer.writeMarker();
  record.write(writer, versions);
  const std::vector<uint8_t> runtime = readFile(argv[3]);
  std::ofstream out(argv[4], std::ios::binary);
  out.write(reinterpret_cast<const char*>(runtime.data()), static_cast<std::streamsize>(runtime.size()));
  out.write(reinterpret_cast<const char*>(writer.bytes().data()), static_cast<std::streamsize>(writer.bytes().size()));
  return out ? 0 : 1;
}
