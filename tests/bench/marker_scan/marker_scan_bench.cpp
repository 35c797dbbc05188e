// Finds a settings record at the end of a 256 MB file and compares the time with one
// plain read of the same file in the same block size, side by side in one run.
// Prints the scan's speed as a ratio of the plain read's (target: at least 0.5).
//
//   marker_scan_bench [FILE]   (default: a file in the temporary folder, removed after)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "nlx/common/utf_conversion.h"
#include "nlx/record/record_writer.h"
#include "nlx/record/settings_record.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kFileSize = size_t{256} << 20;
constexpr size_t kBlock = size_t{1} << 20;

// Random bytes (about one in 256 is a first marker byte, and some start partial markers),
// then the marker and a small record.
void writeFixture(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  std::mt19937_64 random(42);
  std::vector<uint64_t> block(kBlock / 8);
  nlx::record::SettingsRecord record;
  record.title = u"benchmark";
  nlx::record::RecordWriter tail;
  tail.writeMarker();
  record.write(tail);
  for (size_t written = 0; written + kBlock <= kFileSize; written += kBlock) {
    for (auto& word : block) word = random();
    auto* bytes = reinterpret_cast<uint8_t*>(block.data());
    for (size_t i = 0; i + 4 < kBlock; i += 4099) bytes[i] = 0x14, bytes[i + 1] = 0x09, bytes[i + 2] = 0x13;
    std::fwrite(block.data(), 1, kBlock, f);
  }
  std::fwrite(tail.bytes().data(), 1, tail.bytes().size(), f);
  std::fclose(f);
}

double plainRead(const std::filesystem::path& path) {
  const auto start = Clock::now();
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  std::unique_ptr<uint8_t[]> block(new uint8_t[kBlock]);
  volatile uint8_t sink = 0;
  size_t got;
  while ((got = std::fread(block.get(), 1, kBlock, f)) > 0) sink = sink + block[got - 1];
  std::fclose(f);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double scan(const std::filesystem::path& path) {
  const auto start = Clock::now();
  nlx::record::SettingsRecord record;
  if (!nlx::record::loadSettingsRecord(nlx::common::utf8ToUtf16(path.string()), record) ||
      record.title != u"benchmark") {
    std::fprintf(stderr, "marker_scan_bench: the record was not found\n");
    std::exit(1);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool own = argc < 2;
  const std::filesystem::path path =
      own ? std::filesystem::temp_directory_path() / "nlx-marker-scan-bench.bin" : std::filesystem::path(argv[1]);
  if (own || !std::filesystem::exists(path)) writeFixture(path);
  plainRead(path);  // warm the page cache
  double bestRead = 1e9, bestScan = 1e9;
  for (int round = 0; round < 5; ++round) {
    bestRead = std::min(bestRead, plainRead(path));
    bestScan = std::min(bestScan, scan(path));
  }
  const double mb = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
  std::printf("marker scan: %.0f MB, plain read %.1f ms (%.0f MB/s), scan %.1f ms (%.0f MB/s)\n", mb, bestRead * 1e3,
              mb / bestRead, bestScan * 1e3, mb / bestScan);
  std::printf("marker scan speed / plain read speed = %.2f (target >= 0.5)\n", bestRead / bestScan);
  if (own) std::filesystem::remove(path);
  return 0;
}
