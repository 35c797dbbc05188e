#include "action_buffer.h"

#include <cmath>
#include <cstring>

namespace nlx::asc {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

void ActionBuffer::wrote(size_t at) {
  previousAt_ = lastAt_;
  previous_ = last_;
  lastAt_ = at;
  last_ = code_[at];
}

bool ActionBuffer::dropLast(ActionCode code) {
  if (!pendingPush_.empty() || last_ != static_cast<uint8_t>(code) || last_ >= 0x80 || lastAt_ <= pinned_) return false;
  code_.resize(lastAt_);
  last_ = 0;
  return true;
}

void ActionBuffer::flush() {
  if (pendingPush_.empty()) return;
  const size_t start = code_.size();
  code_.push_back(static_cast<uint8_t>(ActionCode::Push));
  put16(code_, static_cast<uint32_t>(pendingPush_.size()));
  code_.insert(code_.end(), pendingPush_.begin(), pendingPush_.end());
  pendingPush_.clear();
  wrote(start);
}

void ActionBuffer::op(ActionCode code) {
  // Codes from 0x80 up always carry a length, even an empty one (Call).
  if (static_cast<uint8_t>(code) >= 0x80) {
    opWithPayload(code, {});
    return;
  }
  flush();
  code_.push_back(static_cast<uint8_t>(code));
  wrote(code_.size() - 1);
}

size_t ActionBuffer::opWithPayload(ActionCode code, const std::vector<uint8_t>& payload) {
  flush();
  const size_t start = code_.size();
  code_.push_back(static_cast<uint8_t>(code));
  put16(code_, static_cast<uint32_t>(payload.size()));
  size_t at = code_.size();
  code_.insert(code_.end(), payload.begin(), payload.end());
  wrote(start);
  return at;
}

void ActionBuffer::pushByte(uint8_t type) {
  // One Push holds at most 65535 payload bytes; start another well before that.
  if (pendingPush_.size() > 60000) flush();
  pendingPush_.push_back(type);
}

void ActionBuffer::pushString(const std::string& text) {
  auto found = pool_.find(text);
  if (found == pool_.end() && poolOrder_.size() < 65535 && poolBytes_ + text.size() + 1 <= 65535 &&
      text.find('\0') == std::string::npos) {
    found = pool_.emplace(text, static_cast<uint16_t>(poolOrder_.size())).first;
    poolOrder_.push_back(text);
    poolBytes_ += text.size() + 1;
  }
  if (found != pool_.end()) {
    if (found->second < 256) {
      pushByte(8);
      pendingPush_.push_back(static_cast<uint8_t>(found->second));
    } else {
      pushByte(9);
      put16(pendingPush_, found->second);
    }
    return;
  }
  pushByte(0);
  pendingPush_.insert(pendingPush_.end(), text.begin(), text.end());
  pendingPush_.push_back(0);
}

void ActionBuffer::pushNumber(double value) {
  if (value >= -2147483648.0 && value <= 2147483647.0 && value == std::floor(value) &&
      !(value == 0 && std::signbit(value))) {
    pushByte(7);
    uint32_t v = static_cast<uint32_t>(static_cast<int32_t>(value));
    for (int i = 0; i < 4; ++i) pendingPush_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return;
  }
  pushByte(6);
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint32_t high = static_cast<uint32_t>(bits >> 32), low = static_cast<uint32_t>(bits);
  for (int i = 0; i < 4; ++i) pendingPush_.push_back(static_cast<uint8_t>(high >> (8 * i)));
  for (int i = 0; i < 4; ++i) pendingPush_.push_back(static_cast<uint8_t>(low >> (8 * i)));
}

void ActionBuffer::pushBoolean(bool value) {
  pushByte(5);
  pendingPush_.push_back(value ? 1 : 0);
}

void ActionBuffer::pushNull() { pushByte(2); }
void ActionBuffer::pushUndefined() { pushByte(3); }

void ActionBuffer::pushRegister(uint8_t reg) {
  // `StoreRegister r, Pop, Push r` leaves on the stack what the store found there: the Pop
  // and the Push go.
  if (pendingPush_.empty() && last_ == static_cast<uint8_t>(ActionCode::Pop) && lastAt_ > pinned_ &&
      previous_ == static_cast<uint8_t>(ActionCode::StoreRegister) && previousAt_ + 4 == lastAt_ &&
      code_[previousAt_ + 3] == reg) {
    code_.resize(lastAt_);
    last_ = previous_;
    lastAt_ = previousAt_;
    previous_ = 0;
    return;
  }
  pushByte(4);
  pendingPush_.push_back(reg);
}

ActionBuffer::Label ActionBuffer::newLabel() {
  labels_.push_back(-1);
  return labels_.size() - 1;
}

void ActionBuffer::bind(Label label) {
  flush();
  labels_[label] = static_cast<int64_t>(code_.size());
  pinned_ = code_.size();
}

void ActionBuffer::branch(ActionCode code, Label label) {
  flush();
  const size_t start = code_.size();
  code_.push_back(static_cast<uint8_t>(code));
  put16(code_, 2);
  size_t at = code_.size();
  put16(code_, 0);
  fixups_.push_back({at, code_.size(), label});
  wrote(start);
  pinned_ = code_.size();
}

size_t ActionBuffer::position() {
  flush();
  pinned_ = code_.size();
  return code_.size();
}

void ActionBuffer::patchU16(size_t at, uint32_t value, const char* what) {
  (void)what;
  code_[at] = static_cast<uint8_t>(value);
  code_[at + 1] = static_cast<uint8_t>(value >> 8);
}

void ActionBuffer::patchU8(size_t at, uint8_t value) { code_[at] = value; }

bool ActionBuffer::finish(bool withEnd, std::vector<uint8_t>& block, std::string& error) {
  flush();
  for (const Fixup& f : fixups_) {
    int64_t distance = labels_[f.label] - static_cast<int64_t>(f.next);
    if (labels_[f.label] < 0 || distance < -32768 || distance > 32767) {
      error = "code block too large: a branch spans more than 32 KiB";
      return false;
    }
    uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(distance));
    code_[f.at] = static_cast<uint8_t>(v);
    code_[f.at + 1] = static_cast<uint8_t>(v >> 8);
  }
  block.clear();
  if (!poolOrder_.empty()) {
    std::vector<uint8_t> payload;
    put16(payload, static_cast<uint32_t>(poolOrder_.size()));
    for (const std::string& s : poolOrder_) {
      payload.insert(payload.end(), s.begin(), s.end());
      payload.push_back(0);
    }
    block.push_back(static_cast<uint8_t>(ActionCode::ConstantPool));
    put16(block, static_cast<uint32_t>(payload.size()));
    block.insert(block.end(), payload.begin(), payload.end());
  }
  block.insert(block.end(), code_.begin(), code_.end());
  if (withEnd) block.push_back(0);
  return true;
}

}  // namespace nlx::asc
