// What the player asks of FileReference between frames.
#pragma once

namespace nlx::movie {

class PlayerImpl;

// Answers the file browses scripts started (cancelled: there is no file dialog).
void answerFileDialogs(PlayerImpl& p);

}  // namespace nlx::movie
