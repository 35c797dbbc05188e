// What FileReference shares with FileReferenceList, and what the player asks of it
// between frames.
#pragma once
#include "avm1/vm.h"

namespace nlx::movie {

class PlayerImpl;

// browse(typelist): checks the filters and, when they are valid, queues the browse for
// its answer.
avm1::Completion browseForFiles(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);
// The constructor of both: the new object broadcasts to its listeners.
avm1::Completion fileDialogOwnerCtor(avm1::NativeCall& nc, avm1::Args a, avm1::Value& r);

// Answers the file browses scripts started (cancelled: there is no file dialog).
void answerFileDialogs(PlayerImpl& p);

}  // namespace nlx::movie
