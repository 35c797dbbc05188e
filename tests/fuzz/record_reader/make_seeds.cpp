// Writes the seed corpus of the record-reader fuzz target: a few real records, each behind
// a short stand-in executable image. Run once after a format change:
//   build/<dir>/tests/fuzz/record_reader/record_reader_make_seeds tests/fuzz/record_reader/corpus
#include <cstdio>
#include <string>

#include "nlx/record/record_writer.h"
#include "nlx/record/settings_record.h"

namespace {

using namespace nlx;

void save(const std::string& folder, const char* name, const record::SettingsRecord& record,
          const record::RecordVersions& versions) {
  record::RecordWriter writer;
  const uint8_t image[] = {'M', 'Z', 0x90, 0, 0x14, 0x09, 3, 0};
  writer.writeBytes(image, sizeof image);
  writer.writeMarker();
  record.write(writer, versions);
  const std::string path = folder + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(writer.bytes().data(), 1, writer.bytes().size(), f);
  std::fclose(f);
}

std::unique_ptr<record::FormDefinition> form(const char16_t* name) {
  auto d = std::make_unique<record::FormDefinition>();
  d->name = name;
  d->width = 320;
  d->height = 200;
  d->setMovie({'F', 'W', 'S', 8, 21, 0, 0, 0, 0x78, 0, 5, 0x5f, 0, 0, 0x0f, 0xa0, 0, 0, 24, 1, 0});
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  {
    record::SettingsRecord r;
    r.title = u"one form";
    r.forms.push_back(form(u"main"));
    save(folder, "version1.bin", r, {1, {1}});
  }
  {
    record::SettingsRecord r;
    r.title = u"maps";
    r.forms.push_back(form(u"main"));
    auto module = std::make_unique<record::EmbeddedFile>();
    module->setData({'M', 'Z', 1, 2, 3});
    r.runtimeModules.push_back(std::move(module));
    auto secret = std::make_unique<record::ProtectedString>();
    secret->setValue(u"value");
    r.secureVariables[u"key"] = std::move(secret);
    auto named = std::make_unique<record::EmbeddedFile>();
    named->setData({'t', 'e', 'x', 't'});
    r.namedFiles[u"file.txt"] = std::move(named);
    r.passwordRequired = true;
    save(folder, "version5-maps.bin", r, {5, {5}});
  }
  {
    record::SettingsRecord r;
    r.title = u"everything \u00e9";
    r.projectKind = 2;
    r.splashEnabled = true;
    r.splashWidth = 2;
    r.splashHeight = 2;
    r.splashImage.pack(record::ScrambleKind::SplashImage, std::vector<uint8_t>(70, 'B'));
    r.trayIconImage.pack(record::ScrambleKind::TrayIconImage, {0, 0, 1, 0, 1, 0});
    r.password = u"pw";
    auto f = form(u"shaped");
    f->windowMode = 2;
    f->setShapeBitmap(std::vector<uint8_t>(62, 'M'));
    f->setPreviewMovie({'C', 'W', 'S', 9});
    f->fixedMovieSize = true;
    r.forms.push_back(std::move(f));
    r.forms.push_back(form(u"second"));
    auto global = std::make_unique<record::ProtectedString>();
    global->setValue(u"en");
    r.globalVariables[u"lang"] = std::move(global);
    r.reservedTexts[3] = u"reserved";
    r.reservedFlag2 = true;
    save(folder, "version11-full.bin", r, {11, {10, 6}});
  }
  return 0;
}
