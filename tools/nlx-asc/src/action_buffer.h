// Builds one action block: actions with their payloads, merged Push runs, the block's
// constant pool, branch labels and the size fields of nested bodies, all resolved when
// the block is finished.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nlx/swf/action_codes.h"

namespace nlx::asc {

using swf::ActionCode;

class ActionBuffer {
 public:
  using Label = size_t;

  void op(ActionCode code);
  // An action with a payload; returns the offset of the payload in the block.
  size_t opWithPayload(ActionCode code, const std::vector<uint8_t>& payload);

  void pushString(const std::string& text);
  void pushNumber(double value);
  void pushBoolean(bool value);
  void pushNull();
  void pushUndefined();
  void pushRegister(uint8_t reg);

  Label newLabel();
  void bind(Label label);
  // Jump or If to a label; the 16-bit offset is filled in by finish().
  void branch(ActionCode code, Label label);

  // Takes back the last action when it is `code` with no payload and nothing can refer to
  // its place (no label bound, position or payload offset taken since it was written).
  bool dropLast(ActionCode code);

  // The current end of the block (pending pushes written out).
  size_t position();
  // Overwrites bytes written earlier (size fields of function, with and try bodies).
  void patchU16(size_t at, uint32_t value, const char* what);
  void patchU8(size_t at, uint8_t value);

  // The finished block: the constant pool action first when any string went into it,
  // then the actions, then End when `withEnd`. False with a message when a branch
  // does not reach its label.
  bool finish(bool withEnd, std::vector<uint8_t>& block, std::string& error);

 private:
  void flush();
  void pushByte(uint8_t type);

  // Where the last two actions begin and what they are (0 = unknown), and the offset below
  // which nothing may be taken back.
  void wrote(size_t at);
  size_t lastAt_ = 0, previousAt_ = 0, pinned_ = 0;
  uint8_t last_ = 0, previous_ = 0;

  std::vector<uint8_t> code_;
  std::vector<uint8_t> pendingPush_;
  std::map<std::string, uint16_t> pool_;
  std::vector<std::string> poolOrder_;
  size_t poolBytes_ = 2;
  std::vector<int64_t> labels_;
  struct Fixup {
    size_t at;    // offset of the 16-bit field
    size_t next;  // offset of the next action
    Label label;
  };
  std::vector<Fixup> fixups_;
};

}  // namespace nlx::asc
