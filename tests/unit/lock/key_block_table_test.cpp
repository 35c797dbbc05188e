#include <gtest/gtest.h>

#include "nlx/lock/key_block_table.h"
#include "nlx/lock/lock_exports.h"

namespace nlx::lock {
namespace {

constexpr uint32_t kTab = 0x09, kEscape = 0x1B, kF4 = 0x73, kApps = 0x5D, kLetterD = 0x44;
constexpr uint32_t kAlt = modifier::kAlt, kCtrl = modifier::kCtrl, kWin = modifier::kWin;

// The combinations the Kiosk module blocks, all at once.
KeyBlockTable kioskTable() {
  KeyBlockTable table;
  const KeyCombination all[] = {{kEscape, kAlt},  {kF4, kAlt},           {kTab, kAlt}, {kApps, 0},
                                {kEscape, kCtrl}, {vk::kRightButton, 0}, {0, kWin}};
  for (const KeyCombination& combination : all) EXPECT_TRUE(table.block(combination));
  return table;
}

TEST(KeyBlockTable, SwallowsEachCombinationWithItsModifiersAndNothingElse) {
  const KeyBlockTable table = kioskTable();
  struct Case {
    const char* what;
    uint32_t key;
    uint32_t held;
    bool swallowed;
  };
  const Case cases[] = {
      {"Alt+Tab", kTab, kAlt, true},
      {"Ctrl+Alt+Tab: more modifiers than named still match", kTab, kAlt | kCtrl, true},
      {"Tab alone", kTab, 0, false},
      {"Ctrl+Tab", kTab, kCtrl, false},
      {"Alt+F4", kF4, kAlt, true},
      {"F4 alone", kF4, 0, false},
      {"Alt+Esc", kEscape, kAlt, true},
      {"Ctrl+Esc", kEscape, kCtrl, true},
      {"Esc alone", kEscape, 0, false},
      {"the application key alone", kApps, 0, true},
      {"the application key with Ctrl", kApps, kCtrl, true},
      {"left Windows key", vk::kLeftWin, 0, true},
      {"right Windows key", vk::kRightWin, kWin, true},
      {"Win+D: the Windows key blocked alone leaves the letter", kLetterD, kWin, false},
      {"Alt itself moves freely", vk::kLeftMenu, 0, false},
      {"right mouse button", vk::kRightButton, 0, true},
      {"a letter", kLetterD, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(table.match(c.key, c.held) != nullptr, c.swallowed);
  }
}

TEST(KeyBlockTable, ReleasingOneCombinationLeavesTheOthers) {
  KeyBlockTable table = kioskTable();
  EXPECT_TRUE(table.release(kF4, kAlt));
  EXPECT_FALSE(table.release(kF4, kAlt)) << "already let through";
  EXPECT_EQ(table.match(kF4, kAlt), nullptr);
  EXPECT_NE(table.match(kTab, kAlt), nullptr);
  EXPECT_NE(table.match(kEscape, kAlt), nullptr) << "Alt+Esc shares the key with Ctrl+Esc, not the entry";
  EXPECT_TRUE(table.release(kEscape, kCtrl));
  EXPECT_NE(table.match(kEscape, kAlt), nullptr);
  EXPECT_EQ(table.match(kEscape, kCtrl), nullptr);
  table.releaseAll();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.match(kTab, kAlt), nullptr);
}

TEST(KeyBlockTable, BlockingTwiceKeepsOneEntryWithTheLatestWindow) {
  KeyBlockTable table;
  EXPECT_TRUE(table.block({kEscape, kAlt, 0x1234}));
  EXPECT_TRUE(table.block({kEscape, kAlt, 0}));
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(0)->notifyWindow, 0u);
  EXPECT_EQ(table.at(1), nullptr);
}

TEST(KeyBlockTable, RefusesWhatNamesNothingOrUnknownModifiers) {
  KeyBlockTable table;
  EXPECT_FALSE(table.block({0, 0})) << "no key and no modifier";
  EXPECT_FALSE(table.block({kTab, 4})) << "4 is no modifier of the library";
  EXPECT_FALSE(table.block({0x100, 0})) << "past the virtual keys";
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(table.block({0x2E, kAlt | kCtrl}));
  EXPECT_NE(table.match(0x2E, kAlt | kCtrl), nullptr);
  EXPECT_EQ(table.match(0x2E, kAlt), nullptr) << "Ctrl+Alt+Del needs both";
}

TEST(KeyBlockTable, AModifierBlockedAloneIsSwallowedOnEitherSide) {
  KeyBlockTable table;
  ASSERT_TRUE(table.block({0, kAlt}));
  EXPECT_NE(table.match(vk::kLeftMenu, 0), nullptr);
  EXPECT_NE(table.match(vk::kRightMenu, kAlt), nullptr);
  EXPECT_EQ(table.match(vk::kLeftControl, 0), nullptr);
}

TEST(ModifierState, FollowsBothSidesOfEachModifier) {
  ModifierState state;
  state.observe(vk::kLeftMenu, true);
  state.observe(vk::kRightMenu, true);
  EXPECT_EQ(state.held(), kAlt);
  state.observe(vk::kLeftMenu, false);
  EXPECT_EQ(state.held(), kAlt) << "the right Alt is still down";
  state.observe(vk::kRightControl, true);
  state.observe(vk::kLeftWin, true);
  state.observe(kTab, true);  // not a modifier
  EXPECT_EQ(state.held(), kAlt | kCtrl | kWin);
  state.observe(vk::kRightMenu, false);
  state.observe(vk::kRightControl, false);
  state.observe(vk::kLeftWin, false);
  EXPECT_EQ(state.held(), 0u);
  state.observe(vk::kLeftShift, true);
  EXPECT_EQ(state.held(), 0u) << "Shift is not a modifier of the library";
}

}  // namespace
}  // namespace nlx::lock
