// Placement, window styles, the two creation paths, shapes and alpha of real form windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "form_fixtures.h"
#include "nlx/forms/placement.h"
#include "nlx/forms/scale_rules.h"
#include "nlx/forms/shape_region.h"
#include "nlx/forms/window_styles.h"
#include "test_support.h"

namespace {

using nlx::forms::Form;
using nlx::record::FormDefinition;
using namespace nlx::test;

class FormCreation : public ::testing::Test {
 protected:
  void SetUp() override { registerFormWindowClass(); }

  std::unique_ptr<Form> create(const FormDefinition& definition, uint32_t id = 0) {
    auto form = std::make_unique<Form>(host, id, nullptr, GetModuleHandleW(nullptr), nullptr);
    created = form->createFormSequence(GetModuleHandleW(nullptr), definition, u"C:\\unused");
    return form;
  }

  RecordingHost host;
  bool created = false;
};

TEST(FormPlacement, PercentagesUseTheSinglePrecisionHundredth) {
  struct Case {
    bool centered;
    int32_t sizeUnit, positionUnit, x, y, width, height;
    int32_t screenWidth, screenHeight;
    nlx::forms::FormPlacement expected;
  };
  const Case cases[] = {
      {false, 0, 0, 10, 20, 300, 200, 1280, 1024, {10, 20, 300, 200}},
      {false, 1, 0, 10, 20, 100, 100, 1280, 1024, {10, 20, 1279, 1023}},  // 100 % is one short
      {false, 1, 1, 50, 50, 50, 50, 1000, 1000, {499, 499, 499, 499}},    // 50 % of 1,000 is 499
      {true, 1, 0, 7, 7, 50, 50, 1000, 800, {251, 201, 499, 399}},        // centred on the pixel size
      {true, 0, 0, 0, 0, 301, 201, 1024, 768, {362, 284, 301, 201}},
      {false, 2, 3, 10, 20, 300, 200, 1024, 768, {0, 0, 0, 0}},  // unknown units give 0
      {false, 1, 1, -10, 0, 0, 0, 1000, 1000, {-99, 0, 0, 0}},   // truncation toward zero
  };
  for (const Case& c : cases) {
    FormDefinition definition;
    definition.centered = c.centered;
    definition.sizeUnit = c.sizeUnit;
    definition.positionUnit = c.positionUnit;
    definition.x = c.x;
    definition.y = c.y;
    definition.width = c.width;
    definition.height = c.height;
    const auto placement = nlx::forms::computePlacement(definition, c.screenWidth, c.screenHeight);
    EXPECT_EQ(placement.x, c.expected.x);
    EXPECT_EQ(placement.y, c.expected.y);
    EXPECT_EQ(placement.width, c.expected.width);
    EXPECT_EQ(placement.height, c.expected.height);
  }
}

TEST_F(FormCreation, StandardPathStylesReadBackFromTheWindow) {
  constexpr DWORD kFrameBits =
      WS_POPUP | WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
  constexpr DWORD kExtendedBits = WS_EX_TOOLWINDOW | WS_EX_LAYERED;
  struct Case {
    const char* what;
    int32_t windowMode, borderStyle;
    bool popupFrame, buttons;
    DWORD style, extended;
  };
  const Case cases[] = {
      {"standard with buttons", 0, 0, false, true,
       WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU | WS_CLIPCHILDREN, 0},
      {"standard without buttons", 0, 0, false, false, WS_CAPTION | WS_CLIPCHILDREN, 0},
      {"popup frame drops caption and buttons", 0, 0, true, true, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CLIPCHILDREN,
       0},
      {"sizeable popup frame", 0, 1, true, true, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
       0},
      {"sizeablestandard", 0, 1, false, false, WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN, 0},
      {"tool", 0, 2, false, false, WS_CAPTION | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW},
      {"sizeabletool", 0, 3, false, false, WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW},
      {"dialog ignores the buttons", 0, 4, false, true, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0},
      {"dialog with popup frame", 0, 4, true, true, WS_POPUP | WS_DLGFRAME | WS_CLIPCHILDREN, 0},
      {"noborder", 0, 5, false, true, WS_POPUP | WS_CLIPCHILDREN, 0},
      {"unknown border style changes nothing", 0, 9, false, false, WS_CAPTION | WS_CLIPCHILDREN, 0},
      {"alpha mode is layered", 1, 0, false, false, WS_CAPTION | WS_CLIPCHILDREN, WS_EX_LAYERED},
      {"alpha tool", 1, 2, false, false, WS_CAPTION | WS_CLIPCHILDREN, WS_EX_LAYERED | WS_EX_TOOLWINDOW},
      {"shape mode is a bare pop-up whatever the border", 2, 1, false, true, WS_POPUP | WS_CLIPCHILDREN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormDefinition definition = basicDefinition();
    definition.windowMode = c.windowMode;
    definition.borderStyle = c.borderStyle;
    definition.popupFrame = c.popupFrame;
    definition.showMinButton = definition.showMaxButton = definition.showSysButton = c.buttons;
    if (c.windowMode == 2) definition.setShapeBitmap(bitmapFile(2, 2, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));
    auto form = create(definition);
    ASSERT_TRUE(created);
    EXPECT_EQ(DWORD(GetWindowLongW(form->formWindow(), GWL_STYLE)) & kFrameBits, c.style);
    EXPECT_EQ(DWORD(GetWindowLongW(form->formWindow(), GWL_EXSTYLE)) & kExtendedBits, c.extended);
    // The control fills the client area as a child.
    EXPECT_EQ(GetParent(form->controlWindow()), form->formWindow());
    EXPECT_EQ(GetWindowLongW(form->controlWindow(), GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(placeholderOf(*form).record().windowMode, u"opaque");
    EXPECT_EQ(placeholderOf(*form).record().contextMenu, 1);
  }
}

TEST(WindowStyleRules, BitsOfTheStandardPathAndStyleNames) {
  using namespace nlx::forms::form_flag;
  const auto minimised = nlx::forms::standardWindowStyles(kStartMinimised | kStartMaximised | kVisible, false);
  EXPECT_EQ(minimised.style, uint32_t(WS_CLIPCHILDREN | WS_CAPTION | WS_MINIMIZE | WS_VISIBLE));
  const auto maximised = nlx::forms::standardWindowStyles(kStartMaximised, false);
  EXPECT_EQ(maximised.style, uint32_t(WS_CLIPCHILDREN | WS_CAPTION | WS_MAXIMIZE));

  struct Name {
    const char16_t* name;
    int32_t mode, border;
  };
  const Name names[] = {
      {u"standard", 0, 0}, {u"sizeablestandard", 0, 1}, {u"tool", 0, 2},        {u"sizeabletool", 0, 3},
      {u"dialog", 0, 4},   {u"noborder", 0, 5},         {u"transparent", 3, 0}, {u"Tool", 0, 0},
      {u"", 0, 0}};
  for (const Name& n : names) {
    const auto choice = nlx::forms::styleFromName(n.name);
    EXPECT_EQ(choice.windowMode, n.mode);
    EXPECT_EQ(choice.borderStyle, n.border);
  }
}

TEST_F(FormCreation, StandardSizesAreClientSizesAndTransparentSizesAreOuter) {
  FormDefinition definition = basicDefinition();
  definition.borderStyle = 1;
  auto standard = create(definition);
  ASSERT_TRUE(created);
  RECT client, outer;
  GetClientRect(standard->formWindow(), &client);
  GetWindowRect(standard->formWindow(), &outer);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  EXPECT_GT(outer.right - outer.left, 200);
  EXPECT_GT(outer.bottom - outer.top, 100);
  EXPECT_EQ(outer.left, 50);  // x and y place the outer corner
  EXPECT_EQ(outer.top, 60);
  RECT control;
  GetClientRect(standard->controlWindow(), &control);
  EXPECT_EQ(control.right, 200);
  EXPECT_EQ(control.bottom, 100);

  definition.windowMode = 3;
  definition.visible = true;
  auto transparentForm = create(definition, 0);
  ASSERT_TRUE(created);
  EXPECT_TRUE(transparentForm->transparent);
  GetWindowRect(transparentForm->formWindow(), &outer);
  EXPECT_EQ(outer.right - outer.left, 200);
  EXPECT_EQ(outer.bottom - outer.top, 100);
  EXPECT_EQ(GetWindowLongW(transparentForm->formWindow(), GWL_STYLE) & 0x10CF0000, 0x10CF0000);
  EXPECT_TRUE(GetWindowLongW(transparentForm->formWindow(), GWL_EXSTYLE) & WS_EX_LAYERED);
  BYTE alpha = 1;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(transparentForm->formWindow(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 0);  // the form window itself is never seen
  // The control is a layered pop-up owned by the form window, at the same place.
  HWND control2 = transparentForm->controlWindow();
  EXPECT_EQ(GetWindow(control2, GW_OWNER), transparentForm->formWindow());
  EXPECT_EQ(GetWindowLongW(control2, GWL_STYLE) & (WS_POPUP | WS_CHILD), LONG(WS_POPUP));
  EXPECT_TRUE(GetWindowLongW(control2, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(IsWindowVisible(control2));
  GetWindowRect(control2, &control);
  EXPECT_EQ(control.left, 50);
  EXPECT_EQ(control.top, 60);
  EXPECT_EQ(host.splashRuns, 1);  // the main form's splash runs before it shows

  // Moving the form window takes the control pop-up along.
  MoveWindow(transparentForm->formWindow(), 120, 130, 200, 100, TRUE);
  pumpMessages();
  GetWindowRect(control2, &control);
  EXPECT_EQ(control.left, 120);
  EXPECT_EQ(control.top, 130);
}

TEST_F(FormCreation, KioskMainFormCoversTheScreenAndFixedMoviesAreCentred) {
  host.kiosk = true;
  FormDefinition definition = basicDefinition();
  definition.fixedMovieSize = true;
  definition.movieWidth = 100;
  definition.movieHeight = 50;
  auto form = create(definition);
  ASSERT_TRUE(created);
  RECT outer;
  GetWindowRect(form->formWindow(), &outer);
  EXPECT_EQ(outer.right - outer.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(outer.bottom - outer.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(GetWindowLongW(form->formWindow(), GWL_STYLE) & (WS_POPUP | WS_CAPTION), LONG(WS_POPUP));
  RECT control;
  GetWindowRect(form->controlWindow(), &control);
  MapWindowPoints(nullptr, form->formWindow(), reinterpret_cast<POINT*>(&control), 2);
  EXPECT_EQ(control.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 50);
  EXPECT_EQ(control.top, GetSystemMetrics(SM_CYSCREEN) / 2 - 25);
  EXPECT_EQ(control.right - control.left, 100);

  // A kiosk's other forms are ordinary windows.
  auto second = create(basicDefinition(), 1);
  ASSERT_TRUE(created);
  GetWindowRect(second->formWindow(), &outer);
  EXPECT_LT(outer.right - outer.left, GetSystemMetrics(SM_CXSCREEN));
}

TEST(ShapeRegion, RunsOfNonBlackPixelsBecomeRectangles) {
  registerFormWindowClass();
  nlx::forms::FormHost host;
  Form form(host, 0, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(form.loadShapeBitmap(bitmapFile(3, 1, {0xFFFFFF, 0x000000, 0xFFFFFF}).data(),
                                   bitmapFile(3, 1, {0xFFFFFF, 0x000000, 0xFFFFFF}).size()));
  HRGN region = nlx::forms::bitmapToRegion(form.shapeBitmap(), 0, 0);
  ASSERT_NE(region, nullptr);
  auto rectangles = regionRectangles(region);
  ASSERT_EQ(rectangles.size(), 2u);
  EXPECT_EQ(rectangles[0].left, 0);
  EXPECT_EQ(rectangles[0].right, 1);
  EXPECT_EQ(rectangles[1].left, 2);
  EXPECT_EQ(rectangles[1].right, 3);
  DeleteObject(region);

  // Shifted, and with rows: the top image row is y 0.
  const std::vector<uint8_t> twoRows = bitmapFile(4, 2, {0x010000, 0x010000, 0, 0, 0, 0, 0, 0x000001});
  ASSERT_TRUE(form.loadShapeBitmap(twoRows.data(), twoRows.size()));
  region = nlx::forms::bitmapToRegion(form.shapeBitmap(), 10, 5);
  rectangles = regionRectangles(region);
  ASSERT_EQ(rectangles.size(), 2u);
  EXPECT_EQ(rectangles[0].left, 10);
  EXPECT_EQ(rectangles[0].top, 5);
  EXPECT_EQ(rectangles[0].right, 12);
  EXPECT_EQ(rectangles[0].bottom, 6);
  EXPECT_EQ(rectangles[1].left, 13);
  EXPECT_EQ(rectangles[1].top, 6);
  DeleteObject(region);

  // An all-black image gives an empty region; no bitmap gives none.
  const std::vector<uint8_t> black = bitmapFile(2, 2, {0, 0, 0, 0});
  ASSERT_TRUE(form.loadShapeBitmap(black.data(), black.size()));
  region = nlx::forms::bitmapToRegion(form.shapeBitmap(), 0, 0);
  ASSERT_NE(region, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
  DeleteObject(region);
  EXPECT_EQ(nlx::forms::bitmapToRegion(nullptr, 0, 0), nullptr);
  EXPECT_FALSE(form.loadShapeBitmap(reinterpret_cast<const uint8_t*>("XM...."), 6));
}

TEST(ShapeRegion, ManyRunsAreCommittedInBatches) {
  // 4,801 runs in one row, 3 rows: more than two batches of 2,000 rectangles.
  const int width = 9601, height = 3;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = (x % 2 == 0) ? 0xFFFFFF : 0;
  const auto file = bitmapFile(width, height, pixels);
  nlx::forms::FormHost host;
  Form form(host, 0, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(form.loadShapeBitmap(file.data(), file.size()));
  HRGN region = nlx::forms::bitmapToRegion(form.shapeBitmap(), 0, 0);
  ASSERT_NE(region, nullptr);
  const auto rectangles = regionRectangles(region);
  // Rows with identical runs may be merged by GDI into taller rectangles.
  ASSERT_TRUE(rectangles.size() == 4801u * 3 || rectangles.size() == 4801u) << rectangles.size();
  for (int x = 0; x < width; ++x) EXPECT_EQ(PtInRegion(region, x, 1) != FALSE, x % 2 == 0) << x;
  DeleteObject(region);
}

TEST_F(FormCreation, ShapeFilesCutTheLiveWindow) {
  ScratchFolder scratch(u"nlx-shape");
  const std::u16string path = scratch.path() + u"\\shape.bmp";
  const auto file = bitmapFile(3, 1, {0xFFFFFF, 0, 0xFFFFFF});
  ASSERT_TRUE(writeBytes(path, std::string(file.begin(), file.end())));
  FormDefinition definition = basicDefinition();
  definition.borderStyle = 5;
  auto form = create(definition);
  ASSERT_TRUE(created);
  const LONG styleBefore = GetWindowLongW(form->formWindow(), GWL_STYLE);

  form->setShapeAt(u"10", u"5", path);
  EXPECT_TRUE(form->flags() & nlx::forms::form_flag::kShapeMode);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(form->formWindow(), region), ERROR);
  auto rectangles = regionRectangles(region);
  ASSERT_EQ(rectangles.size(), 2u);
  EXPECT_EQ(rectangles[0].left, 10);
  EXPECT_EQ(rectangles[0].top, 5);
  EXPECT_EQ(rectangles[1].left, 12);
  EXPECT_EQ(GetWindowLongW(form->formWindow(), GWL_STYLE), styleBefore);  // the frame stays; the region cuts it

  // An unreadable or non-bitmap file leaves the region alone.
  form->setShape(scratch.path() + u"\\missing.bmp");
  ASSERT_TRUE(writeBytes(scratch.path() + u"\\text.bmp", "not a bitmap"));
  form->setShape(scratch.path() + u"\\text.bmp");
  ASSERT_NE(GetWindowRgn(form->formWindow(), region), ERROR);
  EXPECT_EQ(regionRectangles(region).size(), 2u);

  form->clearShape();
  EXPECT_FALSE(form->flags() & nlx::forms::form_flag::kShapeMode);
  EXPECT_EQ(GetWindowRgn(form->formWindow(), region), ERROR);
  DeleteObject(region);

  // A shape definition whose image is not a bitmap cannot be created.
  FormDefinition broken = basicDefinition();
  broken.windowMode = 2;
  broken.setShapeBitmap(std::vector<uint8_t>{'n', 'o', 'p', 'e'});
  auto refused = create(broken, 1);
  EXPECT_FALSE(created);
  EXPECT_FALSE(refused->created());
}

TEST_F(FormCreation, AlphaIsTheLowByteOfTheValue) {
  FormDefinition definition = basicDefinition();
  definition.windowMode = 1;
  definition.alpha = 128;
  auto form = create(definition);
  ASSERT_TRUE(created);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(form->formWindow(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  EXPECT_TRUE(form->setAlpha(u"300"));
  GetLayeredWindowAttributes(form->formWindow(), nullptr, &alpha, &flags);
  EXPECT_EQ(alpha, 44);
  EXPECT_TRUE(form->setAlpha(u"256"));
  GetLayeredWindowAttributes(form->formWindow(), nullptr, &alpha, &flags);
  EXPECT_EQ(alpha, 0);

  // An opaque form becomes layered on its first alpha.
  auto opaque = create(basicDefinition(), 1);
  EXPECT_FALSE(GetWindowLongW(opaque->formWindow(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(opaque->setAlpha(u" 77abc"));
  GetLayeredWindowAttributes(opaque->formWindow(), nullptr, &alpha, &flags);
  EXPECT_EQ(alpha, 77);

  // A transparent form hands its alpha to the control; the stored target is clamped.
  FormDefinition see = basicDefinition();
  see.windowMode = 3;
  see.alpha = 400;
  auto transparentForm = create(see, 2);
  ASSERT_TRUE(created);
  EXPECT_EQ(transparentForm->alphaTarget(), 255);
  EXPECT_EQ(placeholderOf(*transparentForm).record().alpha, 255);
  transparentForm->setAlpha(u"300");
  EXPECT_EQ(placeholderOf(*transparentForm).record().alpha, 44);
  EXPECT_EQ(host.splashRuns, 0);  // only the main form shows the splash
}

TEST_F(FormCreation, LiveStyleChangesAndFrameOperations) {
  FormDefinition definition = basicDefinition();
  definition.topMost = true;
  auto form = create(definition);
  ASSERT_TRUE(created);
  HWND window = form->formWindow();
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

  struct Step {
    const char16_t* name;
    LONG set, cleared;
    LONG extendedSet, extendedCleared;
  };
  const Step steps[] = {
      {u"sizeabletool", WS_THICKFRAME | WS_BORDER, 0, WS_EX_TOOLWINDOW, 0},
      {u"tool", WS_BORDER, WS_THICKFRAME, WS_EX_TOOLWINDOW, 0},
      {u"sizeablestandard", WS_THICKFRAME | WS_BORDER, 0, 0, WS_EX_TOOLWINDOW},
      {u"dialog", WS_DLGFRAME | WS_BORDER, WS_THICKFRAME, 0, WS_EX_TOOLWINDOW},
      {u"noborder", WS_DLGFRAME, WS_BORDER | WS_THICKFRAME, 0, WS_EX_TOOLWINDOW},
      {u"standard", WS_BORDER | WS_DLGFRAME, WS_THICKFRAME, 0, WS_EX_TOOLWINDOW},
  };
  for (const Step& step : steps) {
    form->setStyle(step.name);
    const LONG style = GetWindowLongW(window, GWL_STYLE), extended = GetWindowLongW(window, GWL_EXSTYLE);
    EXPECT_EQ(style & step.set, step.set);
    EXPECT_EQ(style & step.cleared, 0);
    EXPECT_EQ(extended & step.extendedSet, step.extendedSet);
    EXPECT_EQ(extended & step.extendedCleared, 0);
    EXPECT_FALSE(extended & WS_EX_TOPMOST);  // every call ends a top-most state
  }
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  const LONG before = GetWindowLongW(window, GWL_STYLE);
  form->setStyle(u"transparent");  // not a live style: only the frame refresh
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE), before);
  EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

  form->hideTitleBar(u"true");
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION, 0);
  form->hideTitleBar(u"False");  // only the exact "false" brings it back
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION, 0);
  form->hideTitleBar(u"false");
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION, LONG(WS_CAPTION));
  EXPECT_EQ(form->getX(), 50);

  form->showMaxButton(false);
  form->showMinButton(false);
  form->showSysButton(false);
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_SYSMENU), 0);
  form->showSysButton(true);
  form->showMaxButton(true);
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_SYSMENU),
            LONG(WS_MAXIMIZEBOX | WS_SYSMENU));
}

}  // namespace

namespace {

int hostMouseMoves = 0;
LRESULT CALLBACK screensaverHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE && wParam == 0 && lParam == 0) ++hostMouseMoves;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(FormCreation, ScreensaverMainFormIsEmbeddedInItsHostWindow) {
  WNDCLASSW hostClass = {};
  hostClass.lpfnWndProc = &screensaverHostProc;
  hostClass.hInstance = GetModuleHandleW(nullptr);
  hostClass.lpszClassName = L"NLXTESTSCREENSAVERHOST";
  RegisterClassW(&hostClass);
  HWND hostWindow = CreateWindowExW(0, L"NLXTESTSCREENSAVERHOST", L"preview", WS_POPUP, 10, 10, 152, 112, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(hostWindow, nullptr);
  host.screensaver = true;
  const std::vector<uint8_t> library = {'!', '}', 'i', 'd', '}', '!'};
  host.library = library;

  FormDefinition definition = basicDefinition();
  definition.setMovie(tinyMovie(6));
  definition.setPreviewMovie(tinyMovie(7));
  definition.borderStyle = 1;
  auto form = std::make_unique<Form>(host, 0, nullptr, GetModuleHandleW(nullptr), hostWindow);
  ASSERT_TRUE(form->createFormSequence(GetModuleHandleW(nullptr), definition, u"C:\\unused"));
  // A child of exactly the host's client size, without a frame (creation adds WS_CLIPCHILDREN).
  EXPECT_EQ(GetParent(form->formWindow()), hostWindow);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(form->formWindow(), GWL_STYLE)) & 0xFFFF0000u, 0x52000000u);
  RECT outer;
  GetWindowRect(form->formWindow(), &outer);
  EXPECT_EQ(outer.right - outer.left, 152);
  EXPECT_EQ(outer.bottom - outer.top, 112);
  // Smaller than the screen: the preview movie plays from memory, no temporary file.
  EXPECT_EQ(placeholderOf(*form).record().movieBytes, tinyMovie(7));
  EXPECT_TRUE(placeholderOf(*form).record().movieUrl.empty());

  // Key presses (when asked for) and left presses tell the host window.
  form->setKeyPressExits(true);
  SendMessageW(form->controlWindow(), WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(hostMouseMoves, 1);
  SendMessageW(form->controlWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(hostMouseMoves, 2);
  form->setMouseMoveExits(false);
  SendMessageW(form->controlWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(hostMouseMoves, 2);
  form.reset();
  DestroyWindow(hostWindow);
}

TEST(ScaleRulesTest, FlagsChooseTheScaleText) {
  using namespace nlx::forms;
  struct Case {
    uint32_t flags;
    bool fromFile;
    const char16_t* text;
  } cases[] = {
      {kFlagScaleToWindow | kFlagKeepAspect, false, u"ShowAll"},
      {kFlagScaleToWindow, false, u"ExactFit"},
      {kFlagKeepAspect, false, u"NoScale"},
      {0, true, u"NoScale"},
      {kFlagScaleToWindow | kFlagFixedMovieSize, true, u"NoScale"},
      {kFlagScaleToWindow | kFlagFixedMovieSize, false, u"ExactFit"},
  };
  for (const Case& c : cases) EXPECT_EQ(scaleText(c.flags, c.fromFile), c.text) << c.flags << " " << c.fromFile;
  EXPECT_EQ(swapRedBlue(0x00112233u), 0x00332211u);
}

}  // namespace
