// The note a run of the lock library keeps in the user's temporary folder while it has
// something changed outside its process, and the undoing of it: by the run itself on its
// way out, and by a later start for runs that ended without getting that far.
#pragma once
#include <string>

#include "nlx/lock/restore_ledger.h"

namespace nlx::lock {

// This process as a note's owner.
NoteOwner currentNoteOwner();
// True while the process a note names still runs.
bool noteOwnerRuns(const NoteOwner& owner);

// The folder notes are kept in: the user's temporary folder, with a trailing backslash.
// Replaced by tests, which keep their notes apart; empty restores the default.
std::u16string noteFolder();
void setNoteFolderForTesting(const std::u16string& folder);

// Writes this process's note for `ledger`, or deletes it once the ledger is empty. The
// file is replaced whole, so a kill half-way leaves the previous note, never a torn one.
bool keepNote(const RestoreLedger& ledger);

// Puts back what the ledger lists: shell items shown again, policy values as they were.
// Items and values in `stillWanted` are left alone (another run that still runs keeps
// them changed). `async` as in showShellItem.
void undoLedger(const RestoreLedger& ledger, const RestoreLedger* stillWanted = nullptr, bool async = false);

// Undoes the notes of runs that no longer run and deletes them; notes that cannot be
// read as a whole are deleted untouched. Answers how many notes were undone.
int restoreAfterEndedRuns();

}  // namespace nlx::lock
