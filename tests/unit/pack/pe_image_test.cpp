// The packer's executable editing on a small executable made here: code, resources, base
// relocations and appended bytes, laid out as the MinGW linker lays out the runtime.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "icon_file.h"
#include "pe_image.h"
#include "resource_tree.h"
#include "version_info.h"

namespace nlx::pack {
namespace {

constexpr uint32_t kSectionAlignment = 0x1000, kFileAlignment = 0x200;
constexpr size_t kPeAt = 0x40, kOptionalAt = kPeAt + 24, kDirectoriesAt = kOptionalAt + 96;
constexpr size_t kSectionsAt = kOptionalAt + 224;
constexpr uint32_t kResourceRva = 0x2000;

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
uint32_t align(uint32_t n, uint32_t to) { return (n + to - 1) / to * to; }

struct SectionHeader {
  std::string name;
  uint32_t virtualSize, virtualAddress, rawSize, rawPointer;
};
SectionHeader section(const std::vector<uint8_t>& b, size_t index) {
  const size_t at = kSectionsAt + 40 * index;
  return {std::string(reinterpret_cast<const char*>(&b[at])).substr(0, 8), read32(b, at + 8), read32(b, at + 12),
          read32(b, at + 16), read32(b, at + 20)};
}
std::vector<uint8_t> sectionBytes(const std::vector<uint8_t>& b, size_t index) {
  const SectionHeader s = section(b, index);
  return std::vector<uint8_t>(b.begin() + s.rawPointer, b.begin() + s.rawPointer + s.rawSize);
}

ResourceNode leaf(uint16_t id, uint16_t language, std::vector<uint8_t> data) {
  ResourceNode language_node{ResourceKey::number(language), {}, std::move(data), 0};
  return ResourceNode{ResourceKey::number(id), {language_node}, {}, 0};
}

// Resources of the kinds the runtime has: a named type, an icon group and a version block.
ResourceNode runtimeResources() {
  ResourceNode root;
  ResourceNode carried{ResourceKey{true, 0, u"BIN"}, {leaf(135, 0x409, std::vector<uint8_t>(300, 0xB1))}, {}, 0};
  root.children.push_back(ResourceNode{ResourceKey::number(14), {leaf(107, 0x409, {0, 0, 1, 0, 0, 0})}, {}, 0});
  root.children.push_back(carried);
  root.children.push_back(
      ResourceNode{ResourceKey::number(16), {leaf(1, 0x409, std::vector<uint8_t>(92, 0x16))}, {}, 0});
  return root;
}

// Headers, .text, .rsrc (with an unaligned raw size, as the linker writes it), .reloc and four
// bytes appended after the image.
std::vector<uint8_t> makeExecutable() {
  const std::vector<uint8_t> resources = writeResourceTree(runtimeResources(), kResourceRva);
  std::vector<uint8_t> b(0x400, 0);
  b[0] = 'M', b[1] = 'Z';
  put32(b, 0x3C, kPeAt);
  b[kPeAt] = 'P', b[kPeAt + 1] = 'E';
  put16(b, kPeAt + 4, 0x14C);
  put16(b, kPeAt + 6, 3);
  put16(b, kPeAt + 20, 224);
  put16(b, kOptionalAt, 0x10B);
  put32(b, kOptionalAt + 32, kSectionAlignment);
  put32(b, kOptionalAt + 36, kFileAlignment);
  put32(b, kOptionalAt + 60, 0x400);
  put32(b, kOptionalAt + 92, 16);
  const uint32_t relocRva = align(kResourceRva + uint32_t(resources.size()), kSectionAlignment);
  const uint32_t rsrcRaw = 0x600, relocRaw = align(rsrcRaw + uint32_t(resources.size()), kFileAlignment);
  const SectionHeader headers[] = {
      {".text", 0x180, 0x1000, 0x200, 0x400},
      {".rsrc", uint32_t(resources.size()), kResourceRva, uint32_t(resources.size()), rsrcRaw},
      {".reloc", 0x24, relocRva, 0x200, relocRaw}};
  for (size_t i = 0; i < 3; ++i) {
    const size_t at = kSectionsAt + 40 * i;
    for (size_t c = 0; c < headers[i].name.size(); ++c) b[at + c] = uint8_t(headers[i].name[c]);
    put32(b, at + 8, headers[i].virtualSize);
    put32(b, at + 12, headers[i].virtualAddress);
    put32(b, at + 16, headers[i].rawSize);
    put32(b, at + 20, headers[i].rawPointer);
  }
  put32(b, kDirectoriesAt + 8 * 2, kResourceRva);
  put32(b, kDirectoriesAt + 8 * 2 + 4, uint32_t(resources.size()));
  put32(b, kDirectoriesAt + 8 * 5, relocRva + 4);  // the relocations need not start the section
  put32(b, kDirectoriesAt + 8 * 5 + 4, 0x20);
  put32(b, kOptionalAt + 56, relocRva + kSectionAlignment);
  b.resize(0x600, 0xCC);  // code
  b.insert(b.end(), resources.begin(), resources.end());
  b.resize(relocRaw, 0);
  for (int i = 0; i < 0x200; ++i) b.push_back(uint8_t(i * 7));
  for (char c : std::string("TAIL")) b.push_back(uint8_t(c));
  return b;
}

TEST(PeImage, RebuiltResourcesMoveTheLaterSectionsAndTheirDirectories) {
  const std::vector<uint8_t> original = makeExecutable();
  const std::vector<uint8_t> originalReloc = sectionBytes(original, 2);
  // Growth within the same pages, across pages, and a shrink.
  for (size_t payload : {size_t(16), size_t(0x2345), size_t(0)}) {
    SCOPED_TRACE(payload);
    std::string problem;
    auto image = PeImage::parse(original, &problem);
    ASSERT_TRUE(image) << problem;
    ResourceNode& root = image->resources();
    if (payload == 0) root.removeChild(ResourceKey{true, 0, u"BIN"});
    else root.childOrNew(ResourceKey::number(10)).children = {leaf(5, 0x409, std::vector<uint8_t>(payload, 0x5A))};
    const std::vector<uint8_t> out = image->withResources(&problem);
    ASSERT_FALSE(out.empty()) << problem;

    // Everything before the resources stays byte for byte.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 0x400, out.begin() + 0x600),
              std::vector<uint8_t>(original.begin() + 0x400, original.begin() + 0x600));
    const SectionHeader rsrc = section(out, 1), reloc = section(out, 2);
    EXPECT_EQ(rsrc.rawSize % kFileAlignment, 0u);
    EXPECT_EQ(reloc.rawPointer, rsrc.rawPointer + rsrc.rawSize);
    EXPECT_EQ(reloc.virtualAddress, align(rsrc.virtualAddress + rsrc.virtualSize, kSectionAlignment));
    EXPECT_EQ(sectionBytes(out, 2), originalReloc);
    EXPECT_EQ(read32(out, kDirectoriesAt + 8 * 5), reloc.virtualAddress + 4);
    EXPECT_EQ(read32(out, kDirectoriesAt + 8 * 2 + 4), rsrc.virtualSize);
    EXPECT_EQ(read32(out, kOptionalAt + 56), align(reloc.virtualAddress + reloc.virtualSize, kSectionAlignment));
    EXPECT_EQ(std::string(out.end() - 4, out.end()), "TAIL");

    // The new tree reads back from the new file, sorted for Windows' binary search.
    auto again = PeImage::parse(out, &problem);
    ASSERT_TRUE(again) << problem;
    const ResourceNode& types = again->resources();
    std::vector<std::string> order;
    for (const ResourceNode& t : types.children) order.push_back(t.key.named ? "BIN" : std::to_string(t.key.id));
    EXPECT_EQ(order, payload == 0 ? (std::vector<std::string>{"14", "16"})
                                  : (std::vector<std::string>{"BIN", "10", "14", "16"}));
    if (payload != 0) {
      ResourceNode* added = again->resources().child(ResourceKey::number(10));
      ASSERT_TRUE(added && added->child(ResourceKey::number(5)));
      EXPECT_EQ(added->child(ResourceKey::number(5))->children[0].data, std::vector<uint8_t>(payload, 0x5A));
    }
  }
}

TEST(PeImage, WhatCannotBeEditedIsRefusedWithAReason) {
  struct Case {
    const char* what;
    void (*change)(std::vector<uint8_t>&);
    std::string problem;
  };
  const Case cases[] = {
      {"no executable", [](std::vector<uint8_t>& b) { b[0] = 'Z'; }, "not a Windows executable"},
      {"signed", [](std::vector<uint8_t>& b) { put32(b, kDirectoriesAt + 8 * 4, 0x1234); }, "the executable is signed"},
      {"symbol table", [](std::vector<uint8_t>& b) { put32(b, kPeAt + 12, 0x800); }, "the executable carries a symbol"},
      {"no resources", [](std::vector<uint8_t>& b) { put32(b, kDirectoriesAt + 8 * 2, 0); },
       "the executable has no resource section"},
      {"section beyond the file", [](std::vector<uint8_t>& b) { put32(b, kSectionsAt + 40 * 2 + 20, 0x100000); },
       "a section lies beyond the end of the file"},
      {"resource loop", [](std::vector<uint8_t>& b) { put32(b, 0x600 + 16 + 4, 0x80000000u); },
       "the resource section is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> b = makeExecutable();
    c.change(b);
    std::string problem;
    EXPECT_FALSE(PeImage::parse(b, &problem));
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
  }
  // A section after the resources that is not the relocations could be pointed into.
  std::vector<uint8_t> b = makeExecutable();
  b[kSectionsAt + 40 * 2 + 1] = 'x';
  std::string problem;
  auto image = PeImage::parse(b, &problem);
  ASSERT_TRUE(image) << problem;
  EXPECT_TRUE(image->withResources(&problem).empty());
  EXPECT_EQ(problem, "the section .xeloc follows the resources and cannot be moved");
}

TEST(PeImage, CutShortFilesAreRefusedWithoutReadingPastTheirEnd) {
  const std::vector<uint8_t> whole = makeExecutable();
  const size_t imageEnd = section(whole, 2).rawPointer + section(whole, 2).rawSize;
  for (size_t size = 0; size < imageEnd; size += 7) {
    std::string problem;
    EXPECT_FALSE(PeImage::parse(std::vector<uint8_t>(whole.begin(), whole.begin() + size), &problem)) << size;
  }
}

TEST(PeImage, ChecksumIgnoresItsOwnFieldAndCountsEveryByte) {
  std::vector<uint8_t> b = makeExecutable();
  b.push_back(0x7F);  // an odd length: the last byte counts as a word of its own
  const size_t field = checksumFieldOffset(b);
  ASSERT_EQ(field, kOptionalAt + 64);
  const uint32_t sum = peChecksum(b, field);
  put32(b, field, 0xDEADBEEF);
  EXPECT_EQ(peChecksum(b, field), sum);
  b.back() = 0x80;
  EXPECT_EQ(peChecksum(b, field), sum + 1);
  EXPECT_EQ(checksumFieldOffset(std::vector<uint8_t>(100, 0)), 0u);
}

TEST(IconFile, GroupListsEachImageUnderItsResourceNumber) {
  // Two images; the bitmap one leaves planes and depth at 0, as many icon files do.
  std::vector<uint8_t> file(6 + 32, 0);
  file[2] = 1, file[4] = 2;
  std::vector<uint8_t> bitmap(40 + 8, 0), png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2};
  bitmap[0] = 40, bitmap[14] = 24;
  const auto entry = [&](size_t i, uint8_t size, const std::vector<uint8_t>& data) {
    file[6 + 16 * i] = file[7 + 16 * i] = size;
    put32(file, 6 + 16 * i + 8, uint32_t(data.size()));
    put32(file, 6 + 16 * i + 12, uint32_t(file.size()));
    file.insert(file.end(), data.begin(), data.end());
  };
  entry(0, 16, bitmap);
  entry(1, 0, png);
  std::string problem;
  const auto images = readIconFile(file, &problem);
  ASSERT_EQ(images.size(), 2u) << problem;
  EXPECT_EQ(images[0].bytes, bitmap);
  EXPECT_EQ(images[1].bytes, png);
  const std::vector<uint8_t> group = iconGroupResource(images, 7);
  ASSERT_EQ(group.size(), 6u + 2 * 14);
  EXPECT_EQ(group[4], 2);
  // width, planes, depth, size, number
  EXPECT_EQ(group[6], 16);
  EXPECT_EQ(group[6 + 4], 1);
  EXPECT_EQ(group[6 + 6], 24);
  EXPECT_EQ(read32(group, 6 + 8), 48u);
  EXPECT_EQ(group[6 + 12], 7);
  EXPECT_EQ(group[20], 0);  // 256 pixels
  EXPECT_EQ(group[20 + 6], 32);
  EXPECT_EQ(group[20 + 12], 8);
}

TEST(VersionInfo, BlocksCarryTheirLengthsAndTheFixedVersion) {
  VersionInfo info;
  info.fileVersion = {1, 2, 3, 4};
  info.productVersion = {5, 6, 7, 8};
  info.strings = {{u"CompanyName", u"Acme"}, {u"LegalCopyright", u""}};
  const std::vector<uint8_t> block = versionResource(info);
  EXPECT_EQ(size_t(block[0] | block[1] << 8), block.size());
  EXPECT_EQ(block[2] | block[3] << 8, 52);  // the fixed part
  // Key "VS_VERSION_INFO" (16 code units with the NUL) after six bytes, padded to 40.
  const size_t fixed = 40;
  EXPECT_EQ(read32(block, fixed), 0xFEEF04BDu);
  EXPECT_EQ(read32(block, fixed + 8), 0x00010002u);
  EXPECT_EQ(read32(block, fixed + 12), 0x00030004u);
  EXPECT_EQ(read32(block, fixed + 16), 0x00050006u);
  EXPECT_EQ(read32(block, fixed + 20), 0x00070008u);
  // An empty value is left out.
  const std::u16string text(reinterpret_cast<const char16_t*>(block.data()), block.size() / 2);
  EXPECT_NE(text.find(u"CompanyName"), std::u16string::npos);
  EXPECT_EQ(text.find(u"LegalCopyright"), std::u16string::npos);
}

}  // namespace
}  // namespace nlx::pack
