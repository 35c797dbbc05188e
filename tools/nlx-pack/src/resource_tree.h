// The resource section of a Windows executable as a tree (type, name, language), read from
// and written back to the section's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nlx::pack {

// A directory entry's key: a number or a name. Windows finds entries by binary search, so
// names sort before numbers, each group in ascending order.
struct ResourceKey {
  bool named = false;
  uint16_t id = 0;
  std::u16string name;

  static ResourceKey number(uint16_t value) { return ResourceKey{false, value, {}}; }
  bool operator==(const ResourceKey& other) const {
    return named == other.named && (named ? name == other.name : id == other.id);
  }
};

// A directory (children) or, at the third level, one resource's bytes.
struct ResourceNode {
  ResourceKey key;
  std::vector<ResourceNode> children;
  std::vector<uint8_t> data;
  uint32_t codePage = 0;

  ResourceNode* child(const ResourceKey& wanted);
  // The child of that key, made empty when missing.
  ResourceNode& childOrNew(const ResourceKey& wanted);
  void removeChild(const ResourceKey& wanted);
};

// Reads the tree from a resource section whose first byte lies at sectionRva; false when the
// section is damaged (offsets outside it, loops, more than three levels).
bool readResourceTree(const std::vector<uint8_t>& section, uint32_t sectionRva, ResourceNode& root);

// The section's bytes for a tree placed at sectionRva: directories, data entries, names, then
// the data, each resource aligned to 8 bytes.
std::vector<uint8_t> writeResourceTree(const ResourceNode& root, uint32_t sectionRva);

}  // namespace nlx::pack
