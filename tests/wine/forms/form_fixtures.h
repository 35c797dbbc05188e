// Fixtures for the form tests: the form window class, small definitions with movies,
// bitmap file images, a host that records what forms ask of the application, and a
// message pump.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nlx/forms/form.h"
#include "nlx/forms/form_host.h"
#include "nlx/forms/placeholder_control.h"
#include "nlx/record/form_definition.h"

namespace nlx::test {

// Registers "NLXFERN3WINDOW" with the form window procedure, once per process.
void registerFormWindowClass();

// A minimal movie of the given SWF version: header, empty frame rectangle, one frame.
std::vector<uint8_t> tinyMovie(uint8_t version);

// A hidden standard form playing a version-9 movie, 200 × 100 at (50, 60).
record::FormDefinition basicDefinition();

// A 24-bit bitmap file image; `pixels` are 0xRRGGBB values, top row first.
std::vector<uint8_t> bitmapFile(int width, int height, const std::vector<uint32_t>& pixels);

// Runs the messages waiting for this thread, for about `milliseconds` at least.
void pumpMessages(int milliseconds = 0);

// The rectangles of a region, in the order GDI reports them.
std::vector<RECT> regionRectangles(HRGN region);

// Records the application-side requests of forms; installed for a test's lifetime.
class RecordingHost : public forms::FormHost {
 public:
  bool isScreensaverProject() override { return screensaver; }
  bool isKioskProject() override { return kiosk; }
  std::u16string handleFlashCall(std::u16string_view request) override;
  void unregisterForm(uint32_t id) override { unregistered.push_back(id); }
  void mainWindowDestroyed() override { ++mainWindowsDestroyed; }
  bool scriptLibrary(const uint8_t** bytes, size_t* size) override;
  void runSplash() override { ++splashRuns; }
  bool minimiseApplication(uint32_t formId) override {
    minimised.push_back(formId);
    return toTray;
  }
  void popupContextMenu(forms::Form&, int x, int y) override { contextMenus.push_back({x, y}); }
  std::u16string currentDirectory() override { return directory; }
  bool applicationEnding() override { return ending; }

  bool screensaver = false, kiosk = false, ending = false, toTray = false;
  std::u16string directory = u"C:\\base";
  std::vector<std::u16string> requests;
  std::u16string answer = u"<string>ok</string>";
  std::vector<uint32_t> unregistered;
  std::vector<uint32_t> minimised;
  std::vector<POINT> contextMenus;
  int mainWindowsDestroyed = 0, splashRuns = 0;
  std::vector<uint8_t> library;  // empty: no script library
};

// The placeholder control of a form.
inline forms::PlaceholderControl& placeholderOf(forms::Form& form) {
  return *static_cast<forms::PlaceholderControl*>(form.control());
}

// Calls delivered to the movie by variable, as "path!}}v{}!args" texts, in order.
std::vector<std::u16string> callVariableWrites(forms::Form& form);

}  // namespace nlx::test
