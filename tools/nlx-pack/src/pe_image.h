// The parts of a Windows executable the packer changes: the resource section and the header
// checksum. Everything else is copied byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resource_tree.h"

namespace nlx::pack {

class PeImage {
 public:
  // Parses the headers and the resource tree; nullopt with the reason in *problem when the
  // bytes are no 32- or 64-bit Windows executable this packer can edit.
  static std::optional<PeImage> parse(std::vector<uint8_t> bytes, std::string* problem);

  ResourceNode& resources() { return resources_; }

  // The image with the resource section rebuilt from resources(): the sections after it move
  // on, and the section table, the image size and the data directories follow them. Only
  // sections nothing points into but their own directory entry may follow it (.reloc).
  std::vector<uint8_t> withResources(std::string* problem) const;

 private:
  struct Section {
    size_t headerAt;
    uint32_t virtualSize, virtualAddress, rawSize, rawPointer;
    std::string name;
  };
  std::vector<uint8_t> bytes_;
  size_t optionalAt_ = 0, directoriesAt_ = 0;
  uint32_t directoryCount_ = 0, sectionAlignment_ = 0, fileAlignment_ = 0;
  std::vector<Section> sections_;
  size_t resourceSection_ = 0;
  ResourceNode resources_;
};

// Offset of the CheckSum field in an executable's optional header, or 0 for bytes that are no
// executable.
size_t checksumFieldOffset(const std::vector<uint8_t>& file);

// The header checksum as the image helper library computes it (CheckSumMappedFile): 16-bit
// words summed with end-around carry over the whole file, the field itself read as zero, plus
// the file's length.
uint32_t peChecksum(const std::vector<uint8_t>& file, size_t fieldOffset);

}  // namespace nlx::pack
