// Menus and the tray icon of real forms: the menu bar read back from the live menus, the
// item bookkeeping (ids, labels, separators, hidden and removed items), chosen items'
// event records and actions, the tray and context menus of the application, the tray icon
// as the shell holds it, and the handles given back.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "form_fixtures.h"
#include "nlx/menus/application_menus.h"
#include "nlx/menus/menu_click.h"
#include "test_support.h"

namespace {

using nlx::forms::Form;
using nlx::menus::ApplicationMenus;
using nlx::menus::MenuKind;
using namespace nlx::test;

constexpr char16_t kSeparator[] = u"!}}v{}!";

// The application's menus as the runtime gives them to forms.
class MenuHost : public RecordingHost {
 public:
  ApplicationMenus* applicationMenus() override { return &menus; }
  Form* mainForm() override { return main; }

  ApplicationMenus menus;
  Form* main = nullptr;
};

// One entry of a live popup: its label ("---" for a separator) and its state bits.
struct Entry {
  std::u16string text;
  bool checked = false, grayed = false;
  bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  std::string text;
  for (char16_t c : entry.text) text.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out << "{" << text << (entry.checked ? " checked" : "") << (entry.grayed ? " grayed" : "") << "}";
}

std::vector<Entry> entries(HMENU popup) {
  std::vector<Entry> list;
  const int count = GetMenuItemCount(popup);
  for (int position = 0; position < count; ++position) {
    wchar_t text[256] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 256;
    GetMenuItemInfoW(popup, position, TRUE, &info);
    Entry entry;
    entry.text = (info.fType & MFT_SEPARATOR) ? u"---" : reinterpret_cast<const char16_t*>(text);
    entry.checked = (info.fState & MFS_CHECKED) != 0;
    entry.grayed = (info.fState & MFS_GRAYED) != 0;
    list.push_back(entry);
  }
  return list;
}

std::u16string topLabel(HMENU bar, int position) {
  wchar_t text[256] = {};
  GetMenuStringW(bar, position, text, 256, MF_BYPOSITION);
  return reinterpret_cast<const char16_t*>(text);
}

// Whether the shell holds the icon of `window`: an update that changes nothing succeeds
// only for an icon it has.
bool shellHoldsIcon(HWND window) {
  NOTIFYICONDATAW data = {};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = window;
  data.uID = nlx::menus::kTrayIconId;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

std::u16string clickRecord(const std::u16string& type, const std::u16string& target) {
  return std::u16string(u"nlx.__dispatchEvent") + kSeparator + type + kSeparator + target + kSeparator + kSeparator +
         u"status<{f}>true";
}

class FormMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    registerFormWindowClass();
    ASSERT_TRUE(host.menus.create());
    nlx::record::FormDefinition definition = basicDefinition();
    definition.visible = true;
    form = std::make_unique<Form>(host, 0, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(form->createFormSequence(GetModuleHandleW(nullptr), definition, u"C:\\unused"));
    host.main = form.get();
    seen = callVariableWrites(*form).size();
  }
  void TearDown() override {
    host.main = nullptr;
    form.reset();
  }
  HMENU popupAt(int position) { return GetSubMenu(GetMenu(form->formWindow()), position); }
  std::vector<std::u16string> newCalls() {
    auto calls = callVariableWrites(*form);
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(seen));
    seen += calls.size();
    return calls;
  }
  void choose(uint32_t id) { SendMessageW(form->formWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  MenuHost host;
  std::unique_ptr<Form> form;
  size_t seen = 0;
};

TEST_F(FormMenus, TheMenuBarGrowsTheWindowAndShowsItsPopupsInOrder) {
  RECT clientBefore, outerBefore;
  GetClientRect(form->formWindow(), &clientBefore);
  GetWindowRect(form->formWindow(), &outerBefore);
  form->addMenu(u"&File");
  form->addMenu(u"Edit");
  form->addMenuItem(u"&File", u"&Open...");
  form->addMenuItem(u"Edit", u"Copy");
  form->addMenuItem(u"&File", u"Quit");
  form->addMenuItem(u"Nowhere", u"Lost");

  HMENU bar = GetMenu(form->formWindow());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar, form->menuBar());
  EXPECT_EQ(topLabel(bar, 0), u"&File");
  EXPECT_EQ(topLabel(bar, 1), u"Edit");
  EXPECT_EQ(entries(popupAt(0)), (std::vector<Entry>{{u"&Open..."}, {u"Quit"}}));
  EXPECT_EQ(entries(popupAt(1)), (std::vector<Entry>{{u"Copy"}}));
  // The outer frame took the bar's height; the movie's area kept its size.
  RECT client, outer;
  GetClientRect(form->formWindow(), &client);
  GetWindowRect(form->formWindow(), &outer);
  EXPECT_EQ(client.bottom, clientBefore.bottom);
  EXPECT_EQ(outer.bottom - outer.top, outerBefore.bottom - outerBefore.top + GetSystemMetrics(SM_CYMENU));

  // The last menu going gives the height back; the emptied bar stays.
  form->removeMenu(u"&File");
  form->removeMenu(u"&File");
  EXPECT_EQ(topLabel(bar, 0), u"Edit");
  form->removeMenu(u"Edit");
  GetWindowRect(form->formWindow(), &outer);
  EXPECT_EQ(outer.bottom - outer.top, outerBefore.bottom - outerBefore.top);
  EXPECT_EQ(GetMenuItemCount(bar), 0);
}

TEST_F(FormMenus, RecordsDecideWhatTheLivePopupShows) {
  form->addMenu(u"File");
  HMENU file = popupAt(0);
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<Entry> shown;
  };
  const Step steps[] = {
      {"a leading separator is left out", [&] { form->addMenuSeparator(u"File"); }, {}},
      {"items append at once", [&] { form->addMenuItem(u"File", u"Open"); }, {{u"Open"}}},
      {"two separators in a row both show",
       [&] {
         form->addMenuSeparator(u"File");
         form->addMenuSeparator(u"File");
         form->addMenuItem(u"File", u"Save");
       },
       {{u"Open"}, {u"---"}, {u"---"}, {u"Save"}}},
      {"checked and grayed",
       [&] {
         form->setMenuItemChecked(u"File", u"Save", true);
         form->setMenuItemEnabled(u"File", u"Open", false);
       },
       {{u"Open", false, true}, {u"---"}, {u"---"}, {u"Save", true, false}}},
      {"hidden",
       [&] { form->setMenuItemVisible(u"File", u"Save", false); },
       {{u"Open", false, true}, {u"---"}, {u"---"}}},
      {"shown again with its state",
       [&] { form->setMenuItemVisible(u"File", u"Save", true); },
       {{u"Open", false, true}, {u"---"}, {u"---"}, {u"Save", true, false}}},
      {"removed, twice; a label naming nothing changes nothing",
       [&] {
         form->removeMenuItem(u"File", u"Open");
         form->removeMenuItem(u"File", u"Open");
         form->setMenuItemChecked(u"File", u"Open", true);
         form->removeMenuItem(u"File", u"Missing");
         form->setMenuItemVisible(u"Nowhere", u"Save", false);
       },
       {{u"Save", true, false}}},  // the separators lead now, so they are left out
      {"empty and duplicate labels: the later one answers to the label",
       [&] {
         form->addMenuItem(u"File", u"");
         form->addMenuItem(u"File", u"Save");
         form->setMenuItemEnabled(u"File", u"Save", false);
       },
       {{u"Save", true, false}, {u""}, {u"Save", false, true}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(entries(file), step.shown);
  }
  // Opening the bar rebuilds it from the same records.
  SendMessageW(form->formWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(form->menuBar()), 0);
  EXPECT_EQ(entries(file), steps[std::size(steps) - 1].shown);
}

TEST_F(FormMenus, EqualLabelsInTwoMenusStayApartAndARemovedMenuTakesItsItems) {
  form->addMenu(u"A");
  form->addMenu(u"B");
  form->addMenuItem(u"A", u"Same");
  form->addMenuItem(u"B", u"Same");
  form->setMenuItemChecked(u"A", u"Same", true);
  EXPECT_EQ(entries(popupAt(0)), (std::vector<Entry>{{u"Same", true, false}}));
  EXPECT_EQ(entries(popupAt(1)), (std::vector<Entry>{{u"Same"}}));
  // A's popup is destroyed: its items never show in a menu that gets the handle next.
  form->removeMenu(u"A");
  form->addMenu(u"C");
  form->addMenuItem(u"C", u"New");
  SendMessageW(form->formWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(form->menuBar()), 0);
  EXPECT_EQ(entries(popupAt(0)), (std::vector<Entry>{{u"Same"}}));
  EXPECT_EQ(entries(popupAt(1)), (std::vector<Entry>{{u"New"}}));
}

TEST_F(FormMenus, AChosenItemRaisesItsRecordAndRunsItsMenusAction) {
  form->addMenu(u"File");
  form->addMenuItem(u"File", u"&Open file...");  // id 0
  form->addMenuSeparator(u"File");               // id 1
  const std::u16string record = clickRecord(u"MenuClick_Open_file___", u"Menu.Main");
  auto& control = placeholderOf(*form).record();
  newCalls();  // the window's growth told its size

  struct Case {
    const char16_t* action;
    std::vector<std::u16string> calls;
  };
  const Case cases[] = {
      {u"normal", {record}},
      {u"", {record}},
      {u"function", {record, std::u16string(u"onMenuClick_Open_file___") + kSeparator + u"true"}},
      {u"variable", {record}},
      {u"frame", {record}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action, c.action + std::char_traits<char16_t>::length(c.action)));
    form->setMenuAction(c.action);
    choose(0);
    EXPECT_EQ(newCalls(), c.calls);
  }
  EXPECT_EQ(control.variables.at(u"menu_Open_file___"), u"true");
  EXPECT_EQ(control.labelTarget, u"/");
  EXPECT_EQ(control.label, u"Open_file___");

  // A separator, an unknown id, a control's notification and an accelerator say nothing.
  choose(1);
  choose(77);
  SendMessageW(form->formWindow(), WM_COMMAND, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(form->controlWindow()));
  SendMessageW(form->formWindow(), WM_COMMAND, MAKEWPARAM(0, 1), 0);
  EXPECT_TRUE(newCalls().empty());
}

TEST_F(FormMenus, TrayAndContextItemsAreNumberedByTheMainFormAndAnswerWithTheirKind) {
  form->addMenu(u"File");
  form->addMenuItem(u"File", u"Open");  // 0
  form->addTrayItem(u"Show");           // 1
  form->addTraySeparator();             // 2
  form->addContextItem(u"About");       // 3
  form->setTrayMenuAction(u"function");
  form->setContextMenuAction(u"variable");
  newCalls();
  choose(1);
  EXPECT_EQ(newCalls(), (std::vector<std::u16string>{clickRecord(u"TrayMenuClick_Show", u"Menu.Tray"),
                                                     std::u16string(u"onTrayMenuClick_Show") + kSeparator + u"true"}));
  choose(2);
  EXPECT_TRUE(newCalls().empty());
  choose(3);
  EXPECT_EQ(newCalls(), std::vector<std::u16string>{clickRecord(u"ContextMenuClick_About", u"Menu.Context")});
  EXPECT_EQ(placeholderOf(*form).record().variables.at(u"menu_About"), u"true");

  // The popups are rebuilt from their records before they show.
  form->setTrayItemChecked(u"Show", true);
  form->addTrayItem(u"Quit");
  form->setTrayItemEnabled(u"Quit", false);
  form->removeContextItem(u"About");
  HMENU tray = host.menus.popupHandle(MenuKind::Tray);
  host.menus.rebuild(MenuKind::Tray);
  EXPECT_EQ(entries(tray), (std::vector<Entry>{{u"Show", true, false}, {u"---"}, {u"Quit", false, true}}));

  // Without a main form nothing is added: there is nothing to number the items.
  host.main = nullptr;
  form->addTrayItem(u"Orphan");
  host.main = form.get();
  host.menus.rebuild(MenuKind::Tray);
  EXPECT_EQ(GetMenuItemCount(tray), 3);
  EXPECT_EQ(form->getAppMenuType1(), u"normal");
  form->setAppMenuType2(u"custom");
  EXPECT_EQ(form->getAppMenuType2(), u"custom");
}

// The context menu pops up for the form that was right-clicked, so its choices arrive at
// that form's window beside the form's own: one counter numbers them all.
TEST_F(FormMenus, ASecondFormsMenusAndTheContextMenuNeverShareAnId) {
  nlx::record::FormDefinition definition = basicDefinition();
  definition.name = u"second";
  auto second = std::make_unique<Form>(host, 4, form->formWindow(), GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(second->createFormSequence(GetModuleHandleW(nullptr), definition, u"C:\\unused"));
  second->addMenu(u"Own");
  second->addMenuItem(u"Own", u"Mine");  // 0
  second->addContextItem(u"Shared");     // 1
  EXPECT_EQ(GetMenuItemID(GetSubMenu(GetMenu(second->formWindow()), 0), 0), 0u);
  const size_t before = callVariableWrites(*second).size();
  SendMessageW(second->formWindow(), WM_COMMAND, MAKEWPARAM(1, 0), 0);
  SendMessageW(second->formWindow(), WM_COMMAND, MAKEWPARAM(0, 0), 0);
  auto calls = callVariableWrites(*second);
  calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
  EXPECT_EQ(calls, (std::vector<std::u16string>{clickRecord(u"ContextMenuClick_Shared", u"Menu.Context"),
                                                clickRecord(u"MenuClick_Mine", u"Menu.Main")}));
}

TEST_F(FormMenus, TheContextMenuReplacesThePlayersOwnWhileItShowsItems) {
  HWND control = form->controlWindow();
  auto& record = placeholderOf(*form).record();
  const auto rightClick = [&] { SendMessageW(control, WM_RBUTTONUP, 0, MAKELPARAM(5, 5)); };
  rightClick();
  EXPECT_EQ(record.contextMenu, 1);  // nothing of ours: the player's own
  form->addContextSeparator();
  rightClick();
  EXPECT_EQ(record.contextMenu, 1);  // a separator alone shows nothing
  form->addContextItem(u"About");
  rightClick();
  EXPECT_EQ(record.contextMenu, 0);
  form->disableContextMenu();
  rightClick();
  EXPECT_EQ(record.contextMenu, 1);
  form->enableContextMenu();
  form->setContextItemVisible(u"About", false);
  rightClick();
  EXPECT_EQ(record.contextMenu, 1);
  form->setContextItemVisible(u"About", true);
  rightClick();
  EXPECT_EQ(record.contextMenu, 0);
  // The release still reaches the movie each time.
  EXPECT_EQ(std::count(record.mouseMessages.begin(), record.mouseMessages.end(), WM_RBUTTONUP), 6);
}

TEST_F(FormMenus, TheTrayIconAsTheShellHoldsIt) {
  ScratchFolder scratch(u"nlx-forms-tray");
  HWND window = form->formWindow();
  // The project's own icon that is no icon: the built-in one stands in, no file stays.
  host.menus.trayIcon().configure(LoadIconW(nullptr, MAKEINTRESOURCEW(32512)), {'n', 'o'}, scratch.path());
  EXPECT_FALSE(shellHoldsIcon(window));
  form->showTrayIcon();
  EXPECT_TRUE(shellHoldsIcon(window));
  EXPECT_NE(host.menus.trayIcon().icon(), nullptr);
  EXPECT_TRUE(folderEntries(scratch.path()).empty());

  // A file that is no icon leaves the icon as it was.
  const HICON before = host.menus.trayIcon().icon();
  ASSERT_TRUE(writeBytes(scratch.path() + u"\\bad.ico", "not an icon"));
  form->setTrayIcon(scratch.path() + u"\\bad.ico");
  form->setTrayIcon(u"");
  EXPECT_EQ(host.menus.trayIcon().icon(), before);
  form->setTrayTip(std::u16string(300, u'x'));
  form->showTrayBalloon(u"Title", u"Text", u"warning", 3000, u"onBalloon");
  EXPECT_TRUE(shellHoldsIcon(window));

  // A balloon click calls the tag's function; a double click restores the window.
  SendMessageW(window, nlx::menus::kTrayCallbackMessage, nlx::menus::kTrayIconId, nlx::menus::kBalloonClicked);
  EXPECT_EQ(newCalls(), std::vector<std::u16string>{std::u16string(u"onBalloon") + kSeparator});
  ShowWindow(window, SW_MINIMIZE);
  newCalls();
  SendMessageW(window, nlx::menus::kTrayCallbackMessage, nlx::menus::kTrayIconId, WM_LBUTTONDBLCLK);
  EXPECT_FALSE(IsIconic(window));
  const auto restoreCalls = newCalls();
  for (const char16_t* callback : {u"onFormRestore", u"onAppRestore"})
    EXPECT_EQ(std::count_if(restoreCalls.begin(), restoreCalls.end(),
                            [&](const std::u16string& c) { return c.rfind(callback, 0) == 0; }),
              1);
  // Another icon's messages are not ours.
  SendMessageW(window, nlx::menus::kTrayCallbackMessage, 7, nlx::menus::kBalloonClicked);
  EXPECT_TRUE(newCalls().empty());

  form->removeTrayIcon();
  EXPECT_FALSE(shellHoldsIcon(window));
  form->removeTrayIcon();  // harmless again
  EXPECT_TRUE(host.menus.trayIcon().putInTray(window));
  EXPECT_TRUE(shellHoldsIcon(window));
  host.menus.destroy();
  EXPECT_FALSE(shellHoldsIcon(window));
}

// A 16 x 16 icon file: 32-bit colour, every pixel `argb`, with its empty mask.
std::string iconFile(uint32_t argb) {
  std::string file;
  const auto put16 = [&](uint16_t v) { file.append(reinterpret_cast<const char*>(&v), 2); };
  const auto put32 = [&](uint32_t v) { file.append(reinterpret_cast<const char*>(&v), 4); };
  const uint32_t imageSize = 40 + 16 * 16 * 4 + 16 * 4;
  put16(0), put16(1), put16(1);                                    // directory: one icon
  file += std::string{16, 16, 0, 0};                               // 16 x 16, no palette
  put16(1), put16(32), put32(imageSize), put32(6 + 16);            // planes, bits, size, offset
  put32(40), put32(16), put32(32), put16(1), put16(32), put32(0);  // header; height counts both masks
  put32(0), put32(0), put32(0), put32(0), put32(0);
  for (int pixel = 0; pixel < 16 * 16; ++pixel) put32(argb);
  file.append(16 * 4, '\0');
  return file;
}

bool iconAlive(HICON icon) {
  ICONINFO info = {};
  if (!GetIconInfo(icon, &info)) return false;
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return true;
}

TEST_F(FormMenus, AnIconFileReplacesTheIconAndTheOneBeforeIsDestroyed) {
  ScratchFolder scratch(u"nlx-forms-tray-icons");
  ASSERT_TRUE(writeBytes(scratch.path() + u"\\red.ico", iconFile(0xFFFF0000)));
  ASSERT_TRUE(writeBytes(scratch.path() + u"\\blue.ico", iconFile(0xFF0000FF)));
  form->showTrayIcon();
  form->setTrayIcon(scratch.path() + u"\\red.ico");
  const HICON red = host.menus.trayIcon().icon();
  ASSERT_TRUE(iconAlive(red));
  form->setTrayIcon(scratch.path() + u"\\blue.ico");
  const HICON blue = host.menus.trayIcon().icon();
  EXPECT_NE(blue, red);
  EXPECT_TRUE(iconAlive(blue));
  EXPECT_FALSE(iconAlive(red));
  EXPECT_TRUE(shellHoldsIcon(form->formWindow()));
  // The loaded icon goes with the application's menus.
  host.menus.destroy();
  EXPECT_FALSE(shellHoldsIcon(form->formWindow()));
  EXPECT_FALSE(iconAlive(blue));
}

// Menus of thousands of items, tray and context menus, made and given back: every menu is
// destroyed, and the process holds as many window-system and drawing objects as before
// (counted where the system counts them; Wine answers 0).
TEST(FormMenuHandles, AreAllGivenBack) {
  registerFormWindowClass();
  const DWORD userBefore = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  std::vector<HMENU> menus;
  {
    MenuHost host;
    ASSERT_TRUE(host.menus.create());
    nlx::record::FormDefinition definition = basicDefinition();
    auto form = std::make_unique<Form>(host, 0, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(form->createFormSequence(GetModuleHandleW(nullptr), definition, u"C:\\unused"));
    host.main = form.get();
    for (int menu = 0; menu < 4; ++menu) {
      const std::u16string name = u"Menu " + std::u16string(1, static_cast<char16_t>(u'A' + menu));
      form->addMenu(name);
      for (int item = 0; item < 1000; ++item) {
        form->addMenuItem(name, u"Item " + std::u16string(1, static_cast<char16_t>(u'0' + item % 10)));
        if (item % 100 == 0) form->addMenuSeparator(name);
      }
    }
    form->removeMenu(u"Menu B");
    for (int item = 0; item < 500; ++item) {
      form->addTrayItem(u"Tray");
      form->addContextItem(u"Context");
    }
    form->showTrayIcon();
    SendMessageW(form->formWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(form->menuBar()), 0);
    menus = {form->menuBar(), GetSubMenu(form->menuBar(), 0), GetSubMenu(form->menuBar(), 2),
             host.menus.popupHandle(MenuKind::Tray), host.menus.popupHandle(MenuKind::Context)};
    for (HMENU menu : menus) ASSERT_TRUE(IsMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menus[1]), 1000 + 10);
    host.main = nullptr;
    form.reset();
    host.menus.destroy();
  }
  for (HMENU menu : menus) EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userBefore);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
}

}  // namespace
