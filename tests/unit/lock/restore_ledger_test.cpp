#include <gtest/gtest.h>

#include <string>

#include "nlx/lock/restore_ledger.h"

namespace nlx::lock {
namespace {

TEST(RestoreLedger, RemembersOnlyWhatWasShowingAndTheFirstPriorState) {
  RestoreLedger ledger;
  ledger.itemHidden(ShellItem::Taskbar, true);
  ledger.itemHidden(ShellItem::Taskbar, false);  // hidden again: it was ours that hid it
  ledger.itemHidden(ShellItem::Desktop, false);  // hidden by someone else before us
  EXPECT_TRUE(ledger.hidItem(ShellItem::Taskbar));
  EXPECT_FALSE(ledger.hidItem(ShellItem::Desktop)) << "not ours to show again";
  ledger.policySet(PolicyValue::DisableTaskMgr, 0u);
  ledger.policySet(PolicyValue::DisableTaskMgr, 1u);  // our own 1, read back
  ledger.policySet(PolicyValue::NoLogoff, std::nullopt);
  ASSERT_EQ(ledger.changedPolicies().size(), 2u);
  EXPECT_EQ(ledger.changedPolicies()[0].previous, 0u);
  EXPECT_EQ(ledger.changedPolicies()[1].previous, std::nullopt);

  ledger.itemRestored(ShellItem::Taskbar);
  ledger.policyRestored(PolicyValue::DisableTaskMgr);
  ledger.policyRestored(PolicyValue::NoLogoff);
  EXPECT_TRUE(ledger.empty());
}

TEST(RestoreLedger, ANoteReadsBackAsTheLedgerAndItsOwner) {
  RestoreLedger ledger;
  ledger.itemHidden(ShellItem::Taskbar, true);
  ledger.itemHidden(ShellItem::StartButton, true);
  ledger.itemHidden(ShellItem::DesktopIcons, true);
  ledger.policySet(PolicyValue::DisableLockWorkstation, std::nullopt);
  ledger.policySet(PolicyValue::DisableChangePassword, 4000000000u);
  const NoteOwner owner{4242, 0x01DB2F00AABBCCDDull};

  RestoreLedger read;
  NoteOwner readOwner;
  ASSERT_TRUE(RestoreLedger::fromNoteText(ledger.noteText(owner), &read, &readOwner));
  EXPECT_EQ(readOwner, owner);
  EXPECT_EQ(read.hiddenItems(), ledger.hiddenItems());
  ASSERT_EQ(read.changedPolicies().size(), 2u);
  EXPECT_EQ(read.changedPolicies()[0].value, PolicyValue::DisableLockWorkstation);
  EXPECT_EQ(read.changedPolicies()[0].previous, std::nullopt);
  EXPECT_EQ(read.changedPolicies()[1].previous, 4000000000u);
}

TEST(RestoreLedger, ANoteThatIsNotWholeOrNamesAnythingElseIsRefused) {
  RestoreLedger ledger;
  ledger.itemHidden(ShellItem::Taskbar, true);
  const std::string good = ledger.noteText({7, 0x10});
  const std::string withCrLf = [&] {
    std::string text;
    for (char c : good) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
  }();
  struct Case {
    const char* what;
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {"the note as written", good, true},
      {"with CR LF line ends", withCrLf, true},
      {"cut before its end line", good.substr(0, good.find("end")), false},
      {"another header", "some other file\nowner 7 10\nend\n", false},
      {"no owner", "nlx lock note 1\nitem 5\nend\n", false},
      {"an item the library has not", "nlx lock note 1\nowner 7 10\nitem 9\nend\n", false},
      {"a value outside the logon-screen set", "nlx lock note 1\nowner 7 10\npolicy NoDrives dword 1\nend\n", false},
      {"a number that is not one", "nlx lock note 1\nowner 7 10\npolicy NoLogoff dword 1x\nend\n", false},
      {"an unknown line", "nlx lock note 1\nowner 7 10\nrun cmd.exe\nend\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreLedger read;
    read.itemHidden(ShellItem::Desktop, true);  // whatever it held before goes
    NoteOwner owner;
    EXPECT_EQ(RestoreLedger::fromNoteText(c.text, &read, &owner), c.accepted);
    if (c.accepted) EXPECT_TRUE(read.hidItem(ShellItem::Taskbar));
    else EXPECT_TRUE(read.empty());
  }
}

TEST(RestoreLedger, NoteFileNamesCarryTheProcessAndNothingElse) {
  EXPECT_EQ(noteFileName(1234), u"nlxlock-1234.note");
  EXPECT_TRUE(isNoteFileName(noteFileName(1234)));
  EXPECT_FALSE(isNoteFileName(u"nlxlock-.note"));
  EXPECT_FALSE(isNoteFileName(u"nlxlock-12a.note"));
  EXPECT_FALSE(isNoteFileName(u"nlxlock-12.note.new"));
  EXPECT_FALSE(isNoteFileName(u"other-12.note"));
}

TEST(PolicyValues, LieUnderTheUsersPolicyKeys) {
  for (PolicyValue value : kLogonScreenPolicies) {
    const std::u16string key = policyLocation(value).key;
    EXPECT_EQ(key.rfind(u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\", 0), 0u);
  }
  EXPECT_EQ(std::u16string(policyLocation(PolicyValue::NoLogoff).key).substr(51), u"Explorer");
  EXPECT_EQ(std::u16string(policyLocation(PolicyValue::DisableTaskMgr).key).substr(51), u"System");
}

}  // namespace
}  // namespace nlx::lock
