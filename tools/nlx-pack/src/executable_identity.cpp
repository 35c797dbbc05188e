#include "executable_identity.h"

#include <algorithm>

#include "file_access.h"
#include "nlx/common/utf_conversion.h"
#include "nlx/record/record_marker.h"
#include "pack_errors.h"
#include "pe_image.h"
#include "version_info.h"

namespace nlx::pack {

namespace {

constexpr uint16_t kIconType = 3, kIconGroupType = 14, kVersionType = 16;
constexpr uint16_t kApplicationIcon = 107, kVersionId = 1;
constexpr uint16_t kEnglishUs = 0x0409;

// The language of a resource's first entry, or English when it has none.
uint16_t languageOf(ResourceNode* resource) {
  return resource && !resource->children.empty() && !resource->children[0].key.named ? resource->children[0].key.id
                                                                                     : kEnglishUs;
}

void replaceIcon(ResourceNode& root, const std::vector<IconImage>& images) {
  ResourceNode& groups = root.childOrNew(ResourceKey::number(kIconGroupType));
  ResourceNode& icons = root.childOrNew(ResourceKey::number(kIconType));
  ResourceNode* old = groups.child(ResourceKey::number(kApplicationIcon));
  const uint16_t language = languageOf(old);
  // The images of the old group go with it.
  if (old)
    for (const ResourceNode& lang : old->children) {
      const std::vector<uint8_t>& g = lang.data;
      for (size_t i = 0; g.size() >= 6 && i < size_t(g[4] | g[5] << 8) && 6 + 14 * (i + 1) <= g.size(); ++i)
        icons.removeChild(ResourceKey::number(uint16_t(g[6 + 14 * i + 12] | g[6 + 14 * i + 13] << 8)));
    }
  uint16_t firstId = 1;
  for (const ResourceNode& icon : icons.children)
    if (!icon.key.named) firstId = std::max<uint16_t>(firstId, uint16_t(icon.key.id + 1));
  if (size_t(firstId) + images.size() > 0xFFFF) throw ProjectError("icon: too many icon images");
  for (size_t i = 0; i < images.size(); ++i) {
    ResourceNode& image = icons.childOrNew(ResourceKey::number(uint16_t(firstId + i)));
    image.children = {ResourceNode{ResourceKey::number(language), {}, images[i].bytes, 0}};
  }
  ResourceNode& group = groups.childOrNew(ResourceKey::number(kApplicationIcon));
  group.children = {ResourceNode{ResourceKey::number(language), {}, iconGroupResource(images, firstId), 0}};
}

void replaceVersion(ResourceNode& root, const ExecutableIdentity& identity, const std::filesystem::path& output) {
  ResourceNode& versions = root.childOrNew(ResourceKey::number(kVersionType));
  const uint16_t language = languageOf(versions.child(ResourceKey::number(kVersionId)));
  const std::string stem = pathToUtf8(output.stem());
  const std::string& named = identity.title.empty() ? stem : identity.title;
  const auto u16 = [](const std::string& text) { return common::utf8ToUtf16(text); };
  VersionInfo info;
  info.fileVersion = info.productVersion = identity.version;
  info.strings = {
      {u"CompanyName", u16(identity.company)},
      {u"FileDescription", u16(identity.description.empty() ? named : identity.description)},
      {u"FileVersion", u16(identity.versionText)},
      {u"InternalName", u16(stem)},
      {u"LegalCopyright", u16(identity.copyright)},
      {u"OriginalFilename", u16(pathToUtf8(output.filename()))},
      {u"ProductName", u16(identity.productName.empty() ? named : identity.productName)},
      {u"ProductVersion", u16(identity.versionText)},
  };
  versions.children = {ResourceNode{ResourceKey::number(kVersionId),
                                    {ResourceNode{ResourceKey::number(language), {}, versionResource(info), 0}},
                                    {},
                                    0}};
}

}  // namespace

bool isWindowsExecutable(const std::vector<uint8_t>& bytes) { return checksumFieldOffset(bytes) != 0; }

std::vector<uint8_t> withIdentity(const std::vector<uint8_t>& runtime, const ExecutableIdentity& identity,
                                  const std::filesystem::path& output, std::string* problem) {
  std::optional<PeImage> image = PeImage::parse(runtime, problem);
  if (!image) return {};
  if (!identity.icon.empty()) replaceIcon(image->resources(), identity.icon);
  replaceVersion(image->resources(), identity, output);
  std::vector<uint8_t> edited = image->withResources(problem);
  if (edited.empty()) return {};
  return edited;
}

bool holdsRecordMarker(const std::vector<uint8_t>& image) {
  const auto marker = record::recordMarker();
  return std::search(image.begin(), image.end(), marker.begin(), marker.end()) != image.end();
}

void updateChecksum(std::vector<uint8_t>& file) {
  const size_t field = checksumFieldOffset(file);
  if (field == 0) return;
  const uint32_t sum = peChecksum(file, field);
  for (int i = 0; i < 4; ++i) file[field + i] = uint8_t(sum >> (8 * i));
}

}  // namespace nlx::pack
