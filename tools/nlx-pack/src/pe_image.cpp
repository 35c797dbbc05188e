#include "pe_image.h"

#include <algorithm>

namespace nlx::pack {

namespace {

constexpr size_t kResourceDirectory = 2, kSecurityDirectory = 4;
constexpr size_t kSectionHeaderSize = 40;

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t read16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
uint32_t align(uint32_t n, uint32_t to) { return (n + to - 1) / to * to; }

// Where the optional header begins, or 0.
size_t optionalHeaderAt(const std::vector<uint8_t>& b) {
  if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z') return 0;
  const size_t pe = read32(b, 0x3C);
  if (pe > b.size() || b.size() - pe < 24 + 96) return 0;
  if (b[pe] != 'P' || b[pe + 1] != 'E' || b[pe + 2] != 0 || b[pe + 3] != 0) return 0;
  const uint16_t magic = read16(b, pe + 24);
  return magic == 0x10B || magic == 0x20B ? pe + 24 : 0;
}

}  // namespace

std::optional<PeImage> PeImage::parse(std::vector<uint8_t> bytes, std::string* problem) {
  const auto fail = [&](const char* why) {
    *problem = why;
    return std::nullopt;
  };
  PeImage image;
  image.optionalAt_ = optionalHeaderAt(bytes);
  if (image.optionalAt_ == 0) return fail("not a Windows executable");
  const size_t coff = image.optionalAt_ - 20;
  const bool wide = read16(bytes, image.optionalAt_) == 0x20B;
  const size_t optionalSize = read16(bytes, coff + 16);
  image.directoriesAt_ = image.optionalAt_ + (wide ? 112 : 96);
  image.directoryCount_ = read32(bytes, image.optionalAt_ + (wide ? 108 : 92));
  image.sectionAlignment_ = read32(bytes, image.optionalAt_ + 32);
  image.fileAlignment_ = read32(bytes, image.optionalAt_ + 36);
  const size_t sectionsAt = image.optionalAt_ + optionalSize;
  const size_t sectionCount = read16(bytes, coff + 2);
  if (image.directoryCount_ <= kSecurityDirectory || image.directoryCount_ > 16 ||
      image.directoriesAt_ + 8 * image.directoryCount_ > sectionsAt ||
      sectionsAt + sectionCount * kSectionHeaderSize > bytes.size() || image.sectionAlignment_ == 0 ||
      image.fileAlignment_ == 0)
    return fail("damaged executable headers");
  if (read32(bytes, coff + 8) != 0) return fail("the executable carries a symbol table (strip it)");
  if (read32(bytes, image.directoriesAt_ + 8 * kSecurityDirectory) != 0)
    return fail("the executable is signed (sign the packed projector instead)");
  for (size_t i = 0; i < sectionCount; ++i) {
    const size_t at = sectionsAt + i * kSectionHeaderSize;
    Section s{at, read32(bytes, at + 8), read32(bytes, at + 12), read32(bytes, at + 16), read32(bytes, at + 20), {}};
    for (size_t c = 0; c < 8 && bytes[at + c] != 0; ++c) s.name.push_back(char(bytes[at + c]));
    if (s.virtualSize == 0) s.virtualSize = s.rawSize;  // some linkers leave it to the raw size
    if (s.rawSize != 0 && (s.rawPointer > bytes.size() || bytes.size() - s.rawPointer < s.rawSize))
      return fail("a section lies beyond the end of the file");
    image.sections_.push_back(s);
  }
  const uint32_t resourceRva = read32(bytes, image.directoriesAt_ + 8 * kResourceDirectory);
  const auto found = std::find_if(image.sections_.begin(), image.sections_.end(),
                                  [&](const Section& s) { return s.virtualAddress == resourceRva; });
  if (resourceRva == 0 || found == image.sections_.end())
    return fail("the executable has no resource section of its own");
  image.resourceSection_ = size_t(found - image.sections_.begin());
  const std::vector<uint8_t> section(bytes.begin() + found->rawPointer,
                                     bytes.begin() + found->rawPointer + std::min(found->rawSize, found->virtualSize));
  if (!readResourceTree(section, resourceRva, image.resources_)) return fail("the resource section is damaged");
  image.bytes_ = std::move(bytes);
  return image;
}

std::vector<uint8_t> PeImage::withResources(std::string* problem) const {
  const Section& old = sections_[resourceSection_];
  const std::vector<uint8_t> section = writeResourceTree(resources_, old.virtualAddress);
  const uint32_t rawSize = align(uint32_t(section.size()), fileAlignment_);
  // Where the next section's bytes begin: right after the new resources, on the file alignment.
  uint32_t nextRaw = old.rawPointer + old.rawSize;
  for (size_t i = resourceSection_ + 1; i < sections_.size(); ++i)
    if (sections_[i].rawSize != 0) {
      nextRaw = sections_[i].rawPointer;
      break;
    }
  const int64_t fileShift = int64_t(old.rawPointer) + rawSize - nextRaw;
  // The next section starts on the first aligned address after the new resources.
  const uint32_t nextAddress =
      resourceSection_ + 1 < sections_.size()
          ? sections_[resourceSection_ + 1].virtualAddress
          : align(old.virtualAddress + std::max(old.virtualSize, old.rawSize), sectionAlignment_);
  const int64_t addressShift =
      int64_t(align(old.virtualAddress + uint32_t(section.size()), sectionAlignment_)) - int64_t(nextAddress);
  for (size_t i = resourceSection_ + 1; i < sections_.size(); ++i)
    if (sections_[i].name != ".reloc") {
      *problem = "the section " + sections_[i].name + " follows the resources and cannot be moved";
      return {};
    }

  // Everything before the resources, the new resources, then each later section and what
  // follows the last one (data appended to the runtime) moved by fileShift.
  std::vector<uint8_t> out(bytes_.begin(), bytes_.begin() + old.rawPointer);
  out.insert(out.end(), section.begin(), section.end());
  out.resize(old.rawPointer + size_t(rawSize), 0);
  size_t end = old.rawPointer + old.rawSize;
  for (size_t i = resourceSection_ + 1; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (s.rawSize == 0) continue;
    out.resize(size_t(int64_t(s.rawPointer) + fileShift), 0);
    out.insert(out.end(), bytes_.begin() + s.rawPointer, bytes_.begin() + s.rawPointer + s.rawSize);
    end = std::max(end, size_t(s.rawPointer) + s.rawSize);
  }
  if (end < bytes_.size()) out.insert(out.end(), bytes_.begin() + end, bytes_.end());

  put32(out, old.headerAt + 8, uint32_t(section.size()));
  put32(out, old.headerAt + 16, rawSize);
  uint32_t imageEnd = 0;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    uint32_t address = s.virtualAddress, size = s.virtualSize;
    if (i == resourceSection_) size = uint32_t(section.size());
    if (i > resourceSection_) {
      address = uint32_t(address + addressShift);
      put32(out, s.headerAt + 12, address);
      if (s.rawSize != 0) put32(out, s.headerAt + 20, uint32_t(s.rawPointer + fileShift));
      // The data directories that point into a moved section (the base relocations) follow it.
      for (size_t d = 0; d < directoryCount_; ++d) {
        const size_t at = directoriesAt_ + 8 * d;
        const uint32_t rva = read32(bytes_, at);
        if (d != kSecurityDirectory && rva >= s.virtualAddress && rva < s.virtualAddress + std::max(size, s.rawSize))
          put32(out, at, uint32_t(rva + addressShift));
      }
    }
    imageEnd = std::max(imageEnd, align(address + std::max(size, s.rawSize), sectionAlignment_));
  }
  put32(out, optionalAt_ + 56, imageEnd);  // SizeOfImage
  // SizeOfInitializedData counts the raw sizes of the data sections.
  put32(out, optionalAt_ + 8, uint32_t(int64_t(read32(bytes_, optionalAt_ + 8)) + rawSize - old.rawSize));
  put32(out, directoriesAt_ + 8 * kResourceDirectory + 4, uint32_t(section.size()));
  return out;
}

size_t checksumFieldOffset(const std::vector<uint8_t>& file) {
  const size_t optional = optionalHeaderAt(file);
  return optional == 0 ? 0 : optional + 64;
}

uint32_t peChecksum(const std::vector<uint8_t>& file, size_t fieldOffset) {
  uint64_t sum = 0;
  for (size_t i = 0; i < file.size(); i += 2) {
    if (i == fieldOffset || i == fieldOffset + 2) continue;
    sum += file[i] | (i + 1 < file.size() ? file[i + 1] << 8 : 0);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return uint32_t(sum + file.size());
}

}  // namespace nlx::pack
