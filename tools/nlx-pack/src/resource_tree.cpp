#include "resource_tree.h"

#include <algorithm>

namespace nlx::pack {

namespace {

constexpr uint32_t kHighBit = 0x80000000u;
constexpr size_t kDirectoryHeader = 16, kEntrySize = 8, kDataEntrySize = 16;
constexpr int kLevels = 3;  // type, name, language

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t read16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
size_t align(size_t n, size_t to) { return (n + to - 1) / to * to; }

// The order Windows' binary search expects: names (compared by code unit) before numbers.
bool keyBefore(const ResourceKey& a, const ResourceKey& b) {
  if (a.named != b.named) return a.named;
  return a.named ? a.name < b.name : a.id < b.id;
}

// Directories may share children; the budget of entries keeps such a tree from growing without
// bound (no executable has anywhere near this many resources).
constexpr size_t kEntryBudget = 1 << 16;

bool readDirectory(const std::vector<uint8_t>& s, uint32_t rva, size_t at, int level, ResourceNode& node,
                   size_t& budget) {
  if (level >= kLevels || at + kDirectoryHeader > s.size()) return false;
  const size_t count = size_t(read16(s, at + 12)) + read16(s, at + 14);
  if (at + kDirectoryHeader + count * kEntrySize > s.size() || count > budget) return false;
  budget -= count;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = at + kDirectoryHeader + i * kEntrySize;
    const uint32_t nameField = read32(s, entry), target = read32(s, entry + 4);
    ResourceNode child;
    if (nameField & kHighBit) {
      const size_t nameAt = nameField & ~kHighBit;
      if (uint64_t(nameAt) + 2 > s.size()) return false;
      const size_t length = read16(s, nameAt);
      if (uint64_t(nameAt) + 2 + 2 * length > s.size()) return false;
      child.key.named = true;
      for (size_t c = 0; c < length; ++c) child.key.name.push_back(char16_t(read16(s, nameAt + 2 + 2 * c)));
    } else {
      child.key.id = uint16_t(nameField);
    }
    if (target & kHighBit) {
      // A directory inside a directory must lie further on, which also rules out loops.
      const size_t below = target & ~kHighBit;
      if (below <= at || !readDirectory(s, rva, below, level + 1, child, budget)) return false;
    } else {
      if (level != kLevels - 1 || uint64_t(target) + kDataEntrySize > s.size()) return false;
      const uint32_t dataRva = read32(s, target), size = read32(s, target + 4);
      if (dataRva < rva || uint64_t(dataRva - rva) + size > s.size()) return false;
      child.data.assign(s.begin() + (dataRva - rva), s.begin() + (dataRva - rva) + size);
      child.codePage = read32(s, target + 8);
    }
    node.children.push_back(std::move(child));
  }
  return true;
}

std::vector<ResourceNode> sorted(const std::vector<ResourceNode>& children) {
  std::vector<ResourceNode> out = children;
  std::stable_sort(out.begin(), out.end(),
                   [](const ResourceNode& a, const ResourceNode& b) { return keyBefore(a.key, b.key); });
  return out;
}

ResourceNode sortedTree(const ResourceNode& node) {
  ResourceNode out;
  out.key = node.key;
  out.data = node.data;
  out.codePage = node.codePage;
  for (const ResourceNode& child : sorted(node.children)) out.children.push_back(sortedTree(child));
  return out;
}

}  // namespace

ResourceNode* ResourceNode::child(const ResourceKey& wanted) {
  for (ResourceNode& c : children)
    if (c.key == wanted) return &c;
  return nullptr;
}

ResourceNode& ResourceNode::childOrNew(const ResourceKey& wanted) {
  if (ResourceNode* found = child(wanted)) return *found;
  children.push_back(ResourceNode{wanted, {}, {}, 0});
  return children.back();
}

void ResourceNode::removeChild(const ResourceKey& wanted) {
  children.erase(
      std::remove_if(children.begin(), children.end(), [&](const ResourceNode& c) { return c.key == wanted; }),
      children.end());
}

bool readResourceTree(const std::vector<uint8_t>& section, uint32_t sectionRva, ResourceNode& root) {
  root = ResourceNode{};
  size_t budget = kEntryBudget;
  return readDirectory(section, sectionRva, 0, 0, root, budget);
}

std::vector<uint8_t> writeResourceTree(const ResourceNode& unsortedRoot, uint32_t sectionRva) {
  const ResourceNode root = sortedTree(unsortedRoot);
  // Level by level, as the resource compilers place them: directories first, remembering
  // where each begins.
  std::vector<std::pair<const ResourceNode*, int>> queue{{&root, 0}};
  std::vector<const ResourceNode*> directories, leaves, named;
  size_t size = 0;
  std::vector<size_t> directoryAt;
  for (size_t q = 0; q < queue.size(); ++q) {
    const auto [node, level] = queue[q];
    directories.push_back(node);
    directoryAt.push_back(size);
    size += kDirectoryHeader + node->children.size() * kEntrySize;
    for (const ResourceNode& c : node->children) {
      if (c.key.named) named.push_back(&c);
      if (level + 1 < kLevels) queue.push_back({&c, level + 1});
      else leaves.push_back(&c);
    }
  }
  const size_t dataEntriesAt = size;
  size += leaves.size() * kDataEntrySize;
  std::vector<size_t> nameAt;
  for (const ResourceNode* n : named) {
    nameAt.push_back(size);
    size += 2 + 2 * n->key.name.size();
  }
  std::vector<size_t> dataAt;
  for (const ResourceNode* leaf : leaves) {
    size = align(size, 8);
    dataAt.push_back(size);
    size += leaf->data.size();
  }
  std::vector<uint8_t> out(align(size, 8), 0);

  const auto indexOf = [](const std::vector<const ResourceNode*>& list, const ResourceNode* n) {
    return size_t(std::find(list.begin(), list.end(), n) - list.begin());
  };
  for (size_t d = 0; d < directories.size(); ++d) {
    const ResourceNode& dir = *directories[d];
    const size_t at = directoryAt[d];
    uint16_t namedCount = 0;
    for (const ResourceNode& c : dir.children) namedCount += c.key.named ? 1 : 0;
    put16(out, at + 12, namedCount);
    put16(out, at + 14, uint16_t(dir.children.size() - namedCount));
    for (size_t i = 0; i < dir.children.size(); ++i) {
      const ResourceNode* c = &dir.children[i];
      const size_t entry = at + kDirectoryHeader + i * kEntrySize;
      put32(out, entry, c->key.named ? uint32_t(nameAt[indexOf(named, c)]) | kHighBit : c->key.id);
      const size_t below = indexOf(directories, c);
      put32(out, entry + 4,
            below < directories.size() ? uint32_t(directoryAt[below]) | kHighBit
                                       : uint32_t(dataEntriesAt + indexOf(leaves, c) * kDataEntrySize));
    }
  }
  for (size_t n = 0; n < named.size(); ++n) {
    const std::u16string& name = named[n]->key.name;
    put16(out, nameAt[n], uint16_t(name.size()));
    for (size_t c = 0; c < name.size(); ++c) put16(out, nameAt[n] + 2 + 2 * c, uint16_t(name[c]));
  }
  for (size_t l = 0; l < leaves.size(); ++l) {
    const size_t entry = dataEntriesAt + l * kDataEntrySize;
    put32(out, entry, uint32_t(sectionRva + dataAt[l]));
    put32(out, entry + 4, uint32_t(leaves[l]->data.size()));
    put32(out, entry + 8, leaves[l]->codePage);
    std::copy(leaves[l]->data.begin(), leaves[l]->data.end(), out.begin() + dataAt[l]);
  }
  return out;
}

}  // namespace nlx::pack
