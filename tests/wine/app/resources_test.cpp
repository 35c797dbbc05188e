// Resources: the loader of BIN resources, and every resource of the built projector.exe
// read back from the file and compared field by field.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include <commctrl.h>

#include "nlx/platform/resources.h"
#include "packed_projector.h"
#include "resource_ids.h"

namespace {

using nlx::platform::loadResource;

TEST(LoadResource, GivesTheBytesOfABinResource) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(loadResource(138, &data, &size));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "carried bytes");
}

TEST(LoadResource, MissingAndEmptyResourcesFailAndLeaveTheOutputs) {
  const uint8_t* data = nullptr;
  size_t size = 7;
  EXPECT_FALSE(loadResource(139, &data, &size));  // present, 0 bytes
  EXPECT_FALSE(loadResource(141, &data, &size));  // absent
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 7u);
}

// ---- The projector executable ---------------------------------------------------------

class ProjectorResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::wstring path = nlx::testing::shippedProjectorPath();
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  void SetUp() override { ASSERT_NE(module_, nullptr) << "cannot open " << NLX_PROJECTOR_EXE; }

  static std::vector<uint8_t> resource(LPCWSTR type, int id, WORD language = 0) {
    HRSRC found = language != 0 ? FindResourceExW(module_, type, MAKEINTRESOURCEW(id), language)
                                : FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module_, found)));
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(module_, found));
  }

  static HMODULE module_;
};
HMODULE ProjectorResources::module_ = nullptr;

// A dialog template taken apart; classes and titles given by ordinal appear as names.
struct Control {
  DWORD helpId, exStyle, style;
  short x, y, cx, cy;
  DWORD id;
  std::wstring className, text;
  bool operator==(const Control&) const = default;
};
struct Dialog {
  DWORD helpId = 0, exStyle = 0, style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::wstring menu, className, caption;
  WORD pointSize = 0, weight = 0;
  BYTE italic = 0, charset = 0;
  std::wstring face;
  std::vector<Control> controls;
};

class TemplateReader {
 public:
  explicit TemplateReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool failed() const { return failed_; }
  WORD word() {
    if (at_ + 2 > bytes_.size()) return fail();
    WORD value = static_cast<WORD>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return value;
  }
  DWORD dword() { return word() | static_cast<DWORD>(word()) << 16; }
  BYTE byte() {
    if (at_ + 1 > bytes_.size()) return fail();
    return bytes_[at_++];
  }
  std::wstring text() {
    std::wstring value;
    while (!failed_) {
      WORD c = word();
      if (c == 0) break;
      value.push_back(static_cast<wchar_t>(c));
    }
    return value;
  }
  // A name, an ordinal (0xFFFF then the number) or nothing (0).
  std::wstring nameOrOrdinal() {
    WORD first = word();
    if (first == 0) return {};
    if (first == 0xFFFF) {
      switch (WORD ordinal = word()) {
        case 0x80: return L"button";
        case 0x81: return L"edit";
        case 0x82: return L"static";
        default: return L"#" + std::to_wstring(ordinal);
      }
    }
    at_ -= 2;
    return text();
  }
  void alignToDword() { at_ = (at_ + 3) & ~size_t{3}; }

 private:
  WORD fail() {
    failed_ = true;
    return 0;
  }
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

std::wstring lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

bool parseDialog(const std::vector<uint8_t>& bytes, Dialog* dialog) {
  TemplateReader in(bytes);
  if (in.word() != 1 || in.word() != 0xFFFF) return false;  // DLGTEMPLATEEX, version 1
  dialog->helpId = in.dword();
  dialog->exStyle = in.dword();
  dialog->style = in.dword();
  WORD count = in.word();
  dialog->x = static_cast<short>(in.word());
  dialog->y = static_cast<short>(in.word());
  dialog->cx = static_cast<short>(in.word());
  dialog->cy = static_cast<short>(in.word());
  dialog->menu = in.nameOrOrdinal();
  dialog->className = in.nameOrOrdinal();
  dialog->caption = in.text();
  if (dialog->style & (DS_SETFONT | DS_SHELLFONT)) {
    dialog->pointSize = in.word();
    dialog->weight = in.word();
    dialog->italic = in.byte();
    dialog->charset = in.byte();
    dialog->face = in.text();
  }
  for (WORD i = 0; i < count && !in.failed(); ++i) {
    in.alignToDword();
    Control c;
    c.helpId = in.dword();
    c.exStyle = in.dword();
    c.style = in.dword();
    c.x = static_cast<short>(in.word());
    c.y = static_cast<short>(in.word());
    c.cx = static_cast<short>(in.word());
    c.cy = static_cast<short>(in.word());
    c.id = in.dword();
    c.className = lower(in.nameOrOrdinal());
    c.text = in.nameOrOrdinal();
    WORD extra = in.word();
    for (WORD b = 0; b < extra; ++b) in.byte();
    dialog->controls.push_back(c);
  }
  return !in.failed();
}

void expectShellFont(const Dialog& dialog) {
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.weight, 400);
  EXPECT_EQ(dialog.italic, 0);
  EXPECT_EQ(dialog.face, L"MS Shell Dlg");
  EXPECT_EQ(dialog.menu, L"");
  EXPECT_EQ(dialog.className, L"");
}

void expectControls(const Dialog& dialog, const std::vector<Control>& expected) {
  ASSERT_EQ(dialog.controls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i + 1));
    const Control& got = dialog.controls[i];
    const Control& want = expected[i];
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.className, want.className);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.style, want.style) << std::hex << got.style;
    EXPECT_EQ(got.exStyle, 0u);
    EXPECT_EQ(got.helpId, 0u);
    EXPECT_EQ((std::vector<short>{got.x, got.y, got.cx, got.cy}),
              (std::vector<short>{want.x, want.y, want.cx, want.cy}));
  }
}

TEST_F(ProjectorResources, PasswordDialogIsExactly150) {
  Dialog dialog;
  ASSERT_TRUE(parseDialog(resource(RT_DIALOG, NLX_DIALOG_PASSWORD), &dialog));
  EXPECT_EQ(dialog.style,
            DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS | DS_CENTER));
  EXPECT_EQ(dialog.exStyle, 0u);
  EXPECT_EQ((std::vector<short>{dialog.x, dialog.y, dialog.cx, dialog.cy}), (std::vector<short>{0, 0, 150, 52}));
  EXPECT_EQ(dialog.caption, L"Dialog");
  expectShellFont(dialog);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  expectControls(dialog, {
                             {0, 0, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 37, 31, 50, 14, IDOK, L"button", L"OK"},
                             {0, 0, child | WS_TABSTOP | BS_PUSHBUTTON, 93, 31, 50, 14, IDCANCEL, L"button", L"Cancel"},
                             {0, 0, child | WS_GROUP | SS_LEFT, 7, 7, 34, 8, DWORD(-1), L"static", L"Password:"},
                             {0, 0, child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 53, 7, 90, 14, 1000,
                              L"edit", L""},
                         });
}

TEST_F(ProjectorResources, DebugWindowIs151InBritishEnglish) {
  Dialog dialog;
  ASSERT_TRUE(
      parseDialog(resource(RT_DIALOG, NLX_DIALOG_DEBUG_WINDOW, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK)), &dialog));
  EXPECT_EQ(dialog.helpId, 0u);
  EXPECT_EQ(dialog.exStyle, 0u);
  EXPECT_EQ(dialog.style, 0x80C800C8u);
  EXPECT_EQ((std::vector<short>{dialog.x, dialog.y, dialog.cx, dialog.cy}), (std::vector<short>{0, 0, 197, 268}));
  EXPECT_EQ(dialog.caption, L"Debug Window");
  expectShellFont(dialog);
  EXPECT_EQ(dialog.charset, 1);
  expectControls(dialog, {
                             {0, 0, 0x48010001, 7, 121, 50, 14, 1, L"button", L"OK"},
                             {0, 0, 0x48010000, 61, 121, 50, 14, 2, L"button", L"Cancel"},
                             {0, 0, 0x50020000, 39, 7, 29, 8, 65535, L"static", L"Form ID:"},
                             {0, 0, 0x50810080, 72, 7, 40, 14, 1000, L"edit", L""},
                             {0, 0, 0x50000032, 111, 7, 11, 14, 1002, L"msctls_updown32", L""},
                             {0, 0, 0x50020000, 7, 24, 35, 8, 65535, L"static", L"Debug Log"},
                             {0, 0, 0x50810880, 7, 155, 183, 78, 1003, L"edit", L""},
                             {0, 0, 0x50020000, 7, 142, 32, 8, 65535, L"static", L"Script Log"},
                             {0, 0, 0x50010000, 140, 122, 50, 14, 1004, L"button", L"Save"},
                             {0, 0, 0x50810880, 7, 37, 183, 78, 1005, L"edit", L""},
                             {0, 0, 0x50010000, 140, 240, 50, 14, 1006, L"button", L"Save"},
                         });
}

TEST_F(ProjectorResources, ScreenSaverConfigureHasOkCancelAndABlackFrame) {
  Dialog dialog;
  ASSERT_TRUE(parseDialog(resource(RT_DIALOG, NLX_DIALOG_SCREENSAVER_CONFIGURE), &dialog));
  EXPECT_EQ(dialog.caption, L"ScreenSaver Configure");
  bool ok = false, cancel = false, frame = false;
  for (const Control& c : dialog.controls) {
    ok |= c.id == IDOK && c.className == L"button" && c.text == L"OK";
    cancel |= c.id == IDCANCEL && c.className == L"button" && c.text == L"Cancel";
    frame |= c.className == L"static" && (c.style & SS_TYPEMASK) == SS_BLACKFRAME && c.cx == 241 && c.cy == 169;
  }
  EXPECT_TRUE(ok);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(frame);
}

TEST_F(ProjectorResources, IconIs107WithSmallAndLargeImages) {
  std::vector<uint8_t> group = resource(RT_GROUP_ICON, NLX_ICON_APPLICATION);
  ASSERT_GE(group.size(), 6u);
  int count = group[4] | group[5] << 8;
  std::vector<int> sizes;
  // A width of 0 stands for 256 pixels.
  for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(group.size()); ++i)
    sizes.push_back(group[6 + 14 * i] ? group[6 + 14 * i] : 256);
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
  for (int size : {32, 256}) {
    HICON icon =
        static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(NLX_ICON_APPLICATION), IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    if (icon != nullptr) DestroyIcon(icon);
  }
}

TEST_F(ProjectorResources, ManifestAsksForCommonControlsSixDpiAwarenessAndLongPaths) {
  std::vector<uint8_t> manifest = resource(MAKEINTRESOURCEW(24), 1);
  std::string text(manifest.begin(), manifest.end());
  for (const char* wanted : {
           "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", ">true/pm</dpiAware>",
           ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true</longPathAware>",
           "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",  // Vista
           "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
           "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
           "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
       })
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
}

TEST_F(ProjectorResources, VersionInformationNamesTheProjector) {
  std::wstring path = nlx::testing::shippedProjectorPath();
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
  auto value = [&](const wchar_t* name) {
    std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* text = nullptr;
    UINT length = 0;
    return VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) && text != nullptr
               ? std::wstring(text)
               : std::wstring();
  };
  EXPECT_EQ(value(L"OriginalFilename"), L"projector.exe");
  EXPECT_EQ(value(L"ProductName"), L"nlx");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

INT_PTR CALLBACK keepDefaults(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The templates also make real dialogs: every control class exists (the up-down control
// needs the common controls) and the buddy of the spin control is the form-id field.
TEST(DialogTemplates, EachOneCreatesItsDialog) {
  InitCommonControls();
  struct Case {
    int id;
    std::vector<int> controls;
  } cases[] = {
      {NLX_DIALOG_PASSWORD, {IDOK, IDCANCEL, NLX_CONTROL_PASSWORD_EDIT}},
      {NLX_DIALOG_DEBUG_WINDOW, {IDOK, IDCANCEL, 1000, 1002, 1003, 1004, 1005, 1006}},
      {NLX_DIALOG_SCREENSAVER_CONFIGURE, {IDOK, IDCANCEL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id), nullptr, keepDefaults, 0);
    ASSERT_NE(dialog, nullptr);
    for (int control : c.controls) EXPECT_NE(GetDlgItem(dialog, control), nullptr) << control;
    if (c.id == NLX_DIALOG_DEBUG_WINDOW) {
      HWND spin = GetDlgItem(dialog, 1002);
      EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), GetDlgItem(dialog, 1000));
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDOK)));
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    }
    DestroyWindow(dialog);
  }
}

}  // namespace
