// The binary interfaces that runtime-module libraries share with the runtime: every
// virtual operation must sit in its listed slot, because libraries call by position.
// Under GCC's ABI a pointer to a virtual member holds 1 + the byte offset of its table
// entry, and the virtual destructor fills the first two entries, so listed slot N is
// table entry N + 1. Built natively and, in the Wine test, with the Windows compiler.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nlx/sdk/form_base.h"
#include "nlx/sdk/plugin_method.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx {
namespace {

template <class Member>
std::ptrdiff_t tableEntry(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t words[2];
  std::memcpy(words, &member, sizeof words);
  if ((words[0] & 1) == 0) return -1;  // not a virtual operation
  return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}

struct SlotCase {
  const char* name;
  std::ptrdiff_t entry;
  int listedSlot;
};

#define NLX_SLOT(op, slot) \
  SlotCase { #op, tableEntry(&sdk::FormBase::op), slot }

TEST(InterfaceLayout, FormBaseOperationsSitInTheirListedSlots) {
  const SlotCase cases[] = {
      NLX_SLOT(getId, 1),
      NLX_SLOT(getWindow, 2),
      NLX_SLOT(getInstance, 3),
      NLX_SLOT(getControlWindow, 4),
      NLX_SLOT(isTopMost, 5),
      NLX_SLOT(getDefinedTitle, 6),
      NLX_SLOT(setShapeAt, 7),
      NLX_SLOT(callMovieFunction, 8),
      NLX_SLOT(callMovieFunctionAgain, 9),
      NLX_SLOT(setSizeLimits, 10),
      NLX_SLOT(disableFileDrop, 11),
      NLX_SLOT(enableFileDrop, 12),
      NLX_SLOT(gotoFrame, 13),
      NLX_SLOT(gotoLabel, 14),
      NLX_SLOT(hide, 15),
      NLX_SLOT(clearShape, 16),
      NLX_SLOT(hideTitleBar, 17),
      NLX_SLOT(maximize, 18),
      NLX_SLOT(minimize, 19),
      NLX_SLOT(restore, 20),
      NLX_SLOT(setFocus, 21),
      NLX_SLOT(setStatusText, 22),
      NLX_SLOT(shake, 23),
      NLX_SLOT(show, 24),
      NLX_SLOT(reservedSlot25, 25),
      NLX_SLOT(reservedSlot26, 26),
      NLX_SLOT(setShape, 27),
      NLX_SLOT(showModal, 28),
      NLX_SLOT(showStatusBar, 29),
      NLX_SLOT(enableDrag, 30),
      NLX_SLOT(disableDrag, 31),
      NLX_SLOT(setAlpha, 32),
      NLX_SLOT(setBaseUrl, 33),
      NLX_SLOT(setBgColor, 34),
      NLX_SLOT(getHeight, 35),
      NLX_SLOT(setHeight, 36),
      NLX_SLOT(reservedSlot37, 37),
      NLX_SLOT(setTitle, 38),
      NLX_SLOT(setTitleUnicode, 39),
      NLX_SLOT(getTitle, 40),
      NLX_SLOT(isVisible, 41),
      NLX_SLOT(setVisible, 42),
      NLX_SLOT(getWidth, 43),
      NLX_SLOT(setWidth, 44),
      NLX_SLOT(getWindowState, 45),
      NLX_SLOT(getX, 46),
      NLX_SLOT(setX, 47),
      NLX_SLOT(getY, 48),
      NLX_SLOT(setY, 49),
      NLX_SLOT(showMaxButton, 50),
      NLX_SLOT(showMinButton, 51),
      NLX_SLOT(showSysButton, 52),
      NLX_SLOT(close, 53),
      NLX_SLOT(setStyle, 54),
      NLX_SLOT(reservedSlot55, 55),
      NLX_SLOT(setMouseButtonMode, 56),
      NLX_SLOT(reservedSlot57, 57),
      NLX_SLOT(reservedSlot58, 58),
      NLX_SLOT(setMovieVariable, 59),
      NLX_SLOT(setScaleMode, 60),
      NLX_SLOT(setAlignMode, 61),
      NLX_SLOT(getMovieVariable, 62),
      NLX_SLOT(loadMovieInLevel, 63),
      NLX_SLOT(setBaseUrlChecked, 64),
      NLX_SLOT(setMovieVariableChecked, 65),
      NLX_SLOT(enableExitHandler, 66),
      NLX_SLOT(addMenuSeparator, 67),
      NLX_SLOT(addMenu, 68),
      NLX_SLOT(addMenuItem, 69),
      NLX_SLOT(setMenuItemChecked, 70),
      NLX_SLOT(setMenuItemEnabled, 71),
      NLX_SLOT(setMenuItemVisible, 72),
      NLX_SLOT(removeMenu, 73),
      NLX_SLOT(removeMenuItem, 74),
      NLX_SLOT(setMenuAction, 75),
      NLX_SLOT(removeTrayIcon, 76),
      NLX_SLOT(addTraySeparator, 77),
      NLX_SLOT(addTrayItem, 78),
      NLX_SLOT(setTrayItemChecked, 79),
      NLX_SLOT(setTrayItemEnabled, 80),
      NLX_SLOT(setTrayItemVisible, 81),
      NLX_SLOT(removeTrayItem, 82),
      NLX_SLOT(setTrayIcon, 83),
      NLX_SLOT(showTrayBalloon, 84),
      NLX_SLOT(showTrayIcon, 85),
      NLX_SLOT(setTrayMenuAction, 86),
      NLX_SLOT(setTrayTip, 87),
      NLX_SLOT(disableContextMenu, 88),
      NLX_SLOT(enableContextMenu, 89),
      NLX_SLOT(addContextSeparator, 90),
      NLX_SLOT(addContextItem, 91),
      NLX_SLOT(setContextItemChecked, 92),
      NLX_SLOT(setContextItemEnabled, 93),
      NLX_SLOT(setContextItemVisible, 94),
      NLX_SLOT(removeContextItem, 95),
      NLX_SLOT(setContextMenuAction, 96),
      NLX_SLOT(getAppMenuType1, 97),
      NLX_SLOT(setAppMenuType1, 98),
      NLX_SLOT(getAppMenuType2, 99),
      NLX_SLOT(setAppMenuType2, 100),
      NLX_SLOT(setMouseMoveExits, 101),
      NLX_SLOT(setKeyPressExits, 102),
      NLX_SLOT(callFunctionXml, 103),
      NLX_SLOT(setCallFunctionVariable, 104),
  };
  EXPECT_EQ(sizeof cases / sizeof cases[0], 104u);
  for (const SlotCase& c : cases) EXPECT_EQ(c.entry, c.listedSlot + 1) << c.name;
}

#undef NLX_SLOT

TEST(InterfaceLayout, PluginModuleAndMethodOperationsSitInTheirListedSlots) {
  EXPECT_EQ(tableEntry(&sdk::PluginModule::registerMethods), 2);
  EXPECT_EQ(tableEntry(&sdk::PluginModule::releaseMethods), 3);
  EXPECT_EQ(tableEntry(&sdk::PluginModule::poll), 4);
  EXPECT_EQ(tableEntry(&sdk::PluginMethod::invoke), 2);
  EXPECT_EQ(tableEntry(&sdk::PluginMethod::getName), 3);
}

// The fields follow the table pointer in their listed order. These classes are not
// standard-layout, but GCC gives the offsets of their direct fields all the same.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
TEST(InterfaceLayout, FieldsFollowTheTableInListedOrder) {
  EXPECT_EQ(offsetof(sdk::PluginModule, author), sizeof(void*));
  EXPECT_LT(offsetof(sdk::PluginModule, author), offsetof(sdk::PluginModule, version));
  EXPECT_LT(offsetof(sdk::PluginModule, version), offsetof(sdk::PluginModule, name));
  EXPECT_LT(offsetof(sdk::PluginModule, name), offsetof(sdk::PluginModule, methods));
  EXPECT_LT(offsetof(sdk::PluginModule, methods), offsetof(sdk::PluginModule, bridge));
  EXPECT_LT(offsetof(sdk::PluginModule, bridge), offsetof(sdk::PluginModule, constructed));

  EXPECT_EQ(offsetof(sdk::PluginMethod, result), sizeof(void*));

  EXPECT_EQ(offsetof(sdk::FormBase, scriptVersion3), sizeof(void*));
  EXPECT_EQ(offsetof(sdk::FormBase, transparent), sizeof(void*) + 1);
  EXPECT_LT(offsetof(sdk::FormBase, transparent), offsetof(sdk::FormBase, name));
  EXPECT_LT(offsetof(sdk::FormBase, name), offsetof(sdk::FormBase, mainMenuAction));
  EXPECT_LT(offsetof(sdk::FormBase, mainMenuAction), offsetof(sdk::FormBase, trayMenuAction));
}

}  // namespace
}  // namespace nlx
