#include "nlx/swf/action_decoder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>


namespace nlx::swf {

namespace {

std::string actionLabel(uint8_t code) {
  if (const char* name = actionName(code)) return name;
  char text[16];
  std::snprintf(text, sizeof text, "Unknown0x%02X", code);
  return text;
}

bool payloadError(const ActionRecord& record, std::string& error) {
  error = actionLabel(record.code) + " at offset " + std::to_string(record.offset) + " has a malformed payload";
  return false;
}

void setFault(ActionFault* fault, ActionFault value) {
  if (fault) *fault = value;
}

// Reads operands out of a payload. Bytes past its end read as zero and mark the payload
// as cut short; the position goes on counting past the end, so every field after a short
// one reads as zero too.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const uint8_t> data) : data_(data) {}

  bool ok() const { return !short_; }
  bool atEnd() const { return pos_ >= data_.size(); }
  size_t remaining() const { return atEnd() ? 0 : data_.size() - pos_; }
  void fail() { short_ = true; }

  uint8_t u8() {
    if (pos_ < data_.size()) return data_[pos_++];
    ++pos_;
    short_ = true;
    return 0;
  }
  uint16_t u16() {
    uint16_t low = u8();
    return static_cast<uint16_t>(low | u8() << 8);
  }
  uint32_t u32() {
    uint32_t low = u16();
    return low | static_cast<uint32_t>(u16()) << 16;
  }
  // A float cut short reads as zero rather than as its bytes padded.
  float f32() {
    float value = 0;
    if (remaining() >= 4) std::memcpy(&value, data_.data() + pos_, 4);
    else short_ = true;
    pos_ += 4;
    return value;
  }
  // The Push layout: the high 32-bit word first, each word little-endian.
  double f64Swapped() {
    uint32_t high = u32();
    uint64_t bits = static_cast<uint64_t>(high) << 32 | u32();
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
  }
  // Up to the terminator, or to the end of the payload when it has none.
  std::string cString() {
    size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != 0) ++pos_;
    std::string text = start < pos_ ? std::string(reinterpret_cast<const char*>(data_.data() + start), pos_ - start)
                                    : std::string();
    if (pos_ < data_.size()) ++pos_;
    else short_ = true;
    return text;
  }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool short_ = false;
};

// The size of a function body: the payload's last two bytes (one byte gives the low half).
uint16_t functionBodySize(std::span<const uint8_t> payload) {
  size_t n = payload.size();
  if (n >= 2) return static_cast<uint16_t>(payload[n - 2] | payload[n - 1] << 8);
  return n == 1 ? payload[0] : 0;
}

}  // namespace

bool decodeActionAt(std::span<const uint8_t> block, uint32_t offset, ActionRecord& record, std::string& error,
                    ActionFault* fault) {
  if (offset >= block.size()) {
    error = "action offset " + std::to_string(offset) + " is outside its block of " + std::to_string(block.size()) +
            " bytes";
    setFault(fault, ActionFault::OutsideBlock);
    return false;
  }
  record = ActionRecord{};
  record.offset = offset;
  record.code = block[offset];
  if (record.code < 0x80) return true;
  if (block.size() - offset < 3) {
    error = actionLabel(record.code) + " at offset " + std::to_string(offset) + " is cut short";
    setFault(fault, ActionFault::HeaderCutShort);
    return false;
  }
  uint32_t length = block[offset + 1] | (block[offset + 2] << 8);
  if (block.size() - offset - 3 < length) {
    error = actionLabel(record.code) + " at offset " + std::to_string(offset) + " runs past the end of its block";
    setFault(fault, ActionFault::PayloadPastEnd);
    return false;
  }
  record.payload = block.subspan(offset + 3, length);
  record.size = 3 + length;
  return true;
}

bool decodePush(const ActionRecord& record, std::vector<PushValue>& values, std::string& error, ActionFault* fault) {
  values.clear();
  PayloadReader in(record.payload);
  while (!in.atEnd()) {
    PushValue v;
    uint8_t type = in.u8();
    if (type > 9) {
      setFault(fault, ActionFault::UnknownPushType);
      return payloadError(record, error);
    }
    v.type = static_cast<PushValue::Type>(type);
    switch (v.type) {
      case PushValue::Type::String: v.text = in.cString(); break;
      case PushValue::Type::Float: v.number = in.f32(); break;
      case PushValue::Type::Null:
      case PushValue::Type::Undefined: break;
      case PushValue::Type::Register: v.index = in.u8(); break;
      case PushValue::Type::Boolean: v.boolean = in.u8() != 0; break;
      case PushValue::Type::Double: v.number = in.f64Swapped(); break;
      case PushValue::Type::Integer: v.integer = static_cast<int32_t>(in.u32()); break;
      case PushValue::Type::Constant8: v.index = in.u8(); break;
      case PushValue::Type::Constant16: v.index = in.u16(); break;
    }
    values.push_back(std::move(v));
  }
  if (!in.ok()) {
    setFault(fault, ActionFault::PayloadCutShort);
    return payloadError(record, error);
  }
  setFault(fault, ActionFault::None);
  return true;
}

bool decodeConstantPool(const ActionRecord& record, std::vector<std::string>& constants, std::string& error) {
  constants.clear();
  PayloadReader in(record.payload);
  unsigned count = in.u16();
  while (constants.size() < count && !in.atEnd()) constants.push_back(in.cString());
  if (!in.ok() || constants.size() < count) return payloadError(record, error);
  return true;
}

bool decodeDefineFunction(const ActionRecord& record, DefineFunctionInfo& info, std::string& error) {
  info = DefineFunctionInfo{};
  PayloadReader in(record.payload);
  info.version2 = record.action() == ActionCode::DefineFunction2;
  info.name = in.cString();
  unsigned count = in.u16();
  if (info.version2) {
    info.registerCount = in.u8();
    info.flags = in.u16();
  }
  while (info.parameters.size() < count && !in.atEnd()) {
    DefineFunctionInfo::Parameter p;
    if (info.version2) p.reg = in.u8();
    p.name = in.cString();
    info.parameters.push_back(std::move(p));
  }
  info.codeSize = functionBodySize(record.payload);
  if (!in.ok() || info.parameters.size() < count || in.remaining() < 2) return payloadError(record, error);
  return true;
}

bool decodeTry(const ActionRecord& record, TryInfo& info, std::string& error) {
  info = TryInfo{};
  PayloadReader in(record.payload);
  uint8_t flags = in.u8();
  info.hasCatch = flags & try_flags::kCatch;
  info.hasFinally = flags & try_flags::kFinally;
  info.catchInRegister = flags & try_flags::kCatchInRegister;
  info.trySize = in.u16();
  info.catchSize = in.u16();
  info.finallySize = in.u16();
  if (info.catchInRegister)
    info.catchRegister = in.u8();
  else
    info.catchName = in.cString();
  if (!in.ok()) return payloadError(record, error);
  return true;
}

bool decodeBranchOffset(const ActionRecord& record, int16_t& offset, std::string& error) {
  PayloadReader in(record.payload);
  offset = static_cast<int16_t>(in.u16());
  if (!in.ok()) return payloadError(record, error);
  return true;
}

bool decodeWith(const ActionRecord& record, uint16_t& size, std::string& error) {
  PayloadReader in(record.payload);
  size = in.u16();
  if (!in.ok()) return payloadError(record, error);
  return true;
}

bool decodeGotoFrame(const ActionRecord& record, uint16_t& frame, std::string& error) {
  PayloadReader in(record.payload);
  frame = in.u16();
  if (!in.ok()) return payloadError(record, error);
  return true;
}

bool decodeGetURL(const ActionRecord& record, GetURLInfo& info, std::string& error) {
  PayloadReader in(record.payload);
  info.url = in.cString();
  info.target = in.cString();
  if (!in.ok()) return payloadError(record, error);
  return true;
}

bool decodeWaitForFrame(const ActionRecord& record, WaitForFrameInfo& info, std::string& error) {
  PayloadReader in(record.payload);
  info = WaitForFrameInfo{};
  if (record.action() == ActionCode::WaitForFrame) info.frame = in.u16();
  info.skipCount = in.u8();
  if (!in.ok()) return payloadError(record, error);
  return true;
}

bool decodeStringOperand(const ActionRecord& record, std::string& text, std::string& error) {
  PayloadReader in(record.payload);
  text = in.cString();
  if (!in.ok()) return payloadError(record, error);
  return true;
}

bool decodeByteOperand(const ActionRecord& record, uint8_t& value, std::string& error) {
  PayloadReader in(record.payload);
  value = in.u8();
  if (!in.ok()) return payloadError(record, error);
  return true;
}

bool decodeGotoFrame2(const ActionRecord& record, GotoFrame2Info& info, std::string& error) {
  PayloadReader in(record.payload);
  info = GotoFrame2Info{};
  info.flags = in.u8();
  if (info.flags & gotoframe2_flags::kSceneBias) info.sceneBias = in.u16();
  if (!in.ok()) return payloadError(record, error);
  return true;
}

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out + "\"";
}

std::string numberText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", d);
  // The shortest form that reads back the same.
  for (int precision = 1; precision <= 17; ++precision) {
    char shorter[32];
    std::snprintf(shorter, sizeof shorter, "%.*g", precision, d);
    if (std::strtod(shorter, nullptr) == d) return shorter;
  }
  return text;
}

std::string operands(const ActionRecord& r, std::string& error, bool& ok) {
  ok = true;
  std::string text;
  switch (r.action()) {
    case ActionCode::Push: {
      std::vector<PushValue> values;
      if (!(ok = decodePush(r, values, error))) return {};
      for (size_t i = 0; i < values.size(); ++i) {
        const PushValue& v = values[i];
        if (i) text += ", ";
        switch (v.type) {
          case PushValue::Type::String: text += quoted(v.text); break;
          case PushValue::Type::Float: text += numberText(v.number) + "f"; break;
          case PushValue::Type::Null: text += "null"; break;
          case PushValue::Type::Undefined: text += "undefined"; break;
          case PushValue::Type::Register: text += "r" + std::to_string(v.index); break;
          case PushValue::Type::Boolean: text += v.boolean ? "true" : "false"; break;
          case PushValue::Type::Double: {
            // Doubles that hold whole numbers keep a ".0", so they read apart from integers.
            std::string number = numberText(v.number);
            if (number.find_first_of(".eEIN") == std::string::npos) number += ".0";
            text += number;
            break;
          }
          case PushValue::Type::Integer: text += std::to_string(v.integer); break;
          case PushValue::Type::Constant8:
          case PushValue::Type::Constant16: text += "c" + std::to_string(v.index); break;
        }
      }
      return text;
    }
    case ActionCode::ConstantPool: {
      std::vector<std::string> constants;
      if (!(ok = decodeConstantPool(r, constants, error))) return {};
      for (size_t i = 0; i < constants.size(); ++i) {
        if (i) text += ", ";
        text += "c" + std::to_string(i) + "=" + quoted(constants[i]);
      }
      return text;
    }
    case ActionCode::DefineFunction:
    case ActionCode::DefineFunction2: {
      DefineFunctionInfo info;
      if (!(ok = decodeDefineFunction(r, info, error))) return {};
      text = quoted(info.name) + " (";
      for (size_t i = 0; i < info.parameters.size(); ++i) {
        if (i) text += ", ";
        if (info.parameters[i].reg) text += "r" + std::to_string(info.parameters[i].reg) + ":";
        text += info.parameters[i].name;
      }
      text += ")";
      if (info.version2) {
        text += " registers=" + std::to_string(info.registerCount);
        static const char* names[] = {"preloadThis", "suppressThis", "preloadArguments", "suppressArguments",
                                      "preloadSuper", "suppressSuper", "preloadRoot", "preloadParent",
                                      "preloadGlobal"};
        for (unsigned bit = 0; bit < 9; ++bit)
          if (info.flags & (1u << bit)) text += std::string(" ") + names[bit];
      }
      text += " size=" + std::to_string(info.codeSize);
      return text;
    }
    case ActionCode::Try: {
      TryInfo info;
      if (!(ok = decodeTry(r, info, error))) return {};
      text = "try=" + std::to_string(info.trySize);
      if (info.hasCatch) {
        text += " catch=" + std::to_string(info.catchSize);
        text += info.catchInRegister ? " into r" + std::to_string(info.catchRegister) : " into " + quoted(info.catchName);
      }
      if (info.hasFinally) text += " finally=" + std::to_string(info.finallySize);
      return text;
    }
    case ActionCode::Jump:
    case ActionCode::If: {
      int16_t offset;
      if (!(ok = decodeBranchOffset(r, offset, error))) return {};
      return "-> " + std::to_string(static_cast<int64_t>(r.nextOffset()) + offset);
    }
    case ActionCode::GotoFrame: {
      uint16_t frame;
      ok = decodeGotoFrame(r, frame, error);
      return std::to_string(frame);
    }
    case ActionCode::GetURL: {
      GetURLInfo info;
      ok = decodeGetURL(r, info, error);
      return quoted(info.url) + ", " + quoted(info.target);
    }
    case ActionCode::StoreRegister: {
      uint8_t reg;
      ok = decodeByteOperand(r, reg, error);
      return "r" + std::to_string(reg);
    }
    case ActionCode::WaitForFrame:
    case ActionCode::WaitForFrame2: {
      WaitForFrameInfo info;
      ok = decodeWaitForFrame(r, info, error);
      if (r.action() == ActionCode::WaitForFrame) text = std::to_string(info.frame) + " ";
      return text + "skip " + std::to_string(info.skipCount);
    }
    case ActionCode::SetTarget:
    case ActionCode::GoToLabel: {
      std::string name;
      ok = decodeStringOperand(r, name, error);
      return quoted(name);
    }
    case ActionCode::With: {
      uint16_t size;
      ok = decodeWith(r, size, error);
      return "size=" + std::to_string(size);
    }
    case ActionCode::GetURL2: {
      uint8_t flags;
      ok = decodeByteOperand(r, flags, error);
      static const char* methods[] = {"none", "GET", "POST", "?"};
      text = std::string("method=") + methods[flags >> 6 & 3];
      if (flags & 0x02) text += " loadTarget";
      if (flags & 0x01) text += " loadVariables";
      return text;
    }
    case ActionCode::GotoFrame2: {
      GotoFrame2Info info;
      ok = decodeGotoFrame2(r, info, error);
      text = info.flags & gotoframe2_flags::kPlay ? "play" : "stop";
      if (info.flags & gotoframe2_flags::kSceneBias) text += " bias=" + std::to_string(info.sceneBias);
      return text;
    }
    default:
      if (!r.payload.empty()) text = std::to_string(r.payload.size()) + " payload bytes";
      return text;
  }
  return text;
}

}  // namespace

std::string disassembleActions(std::span<const uint8_t> block, const std::string& baseIndent) {
  std::string out;
  // Ends of the nested regions (function bodies, with and try blocks) still open.
  std::vector<uint32_t> regionEnds;
  uint32_t offset = 0;
  while (offset < block.size()) {
    while (!regionEnds.empty() && offset >= regionEnds.back()) regionEnds.pop_back();
    ActionRecord r;
    std::string error;
    if (!decodeActionAt(block, offset, r, error)) {
      out += baseIndent + "; " + error + "\n";
      return out;
    }
    bool ok = true;
    std::string args = operands(r, error, ok);
    char position[16];
    std::snprintf(position, sizeof position, "%5u  ", r.offset);
    out += baseIndent + position + std::string(regionEnds.size() * 2, ' ') + actionLabel(r.code);
    if (!args.empty()) out += " " + args;
    out += "\n";
    if (!ok) {
      out += baseIndent + "; " + error + "\n";
      return out;
    }
    if (r.action() == ActionCode::End) break;
    uint32_t next = r.nextOffset();
    uint32_t nestedSize = 0;
    if (r.action() == ActionCode::DefineFunction || r.action() == ActionCode::DefineFunction2) {
      DefineFunctionInfo info;
      decodeDefineFunction(r, info, error);
      nestedSize = info.codeSize;
    } else if (r.action() == ActionCode::With) {
      uint16_t size;
      decodeWith(r, size, error);
      nestedSize = size;
    } else if (r.action() == ActionCode::Try) {
      TryInfo info;
      decodeTry(r, info, error);
      nestedSize = uint32_t(info.trySize) + info.catchSize + info.finallySize;
    }
    if (nestedSize) regionEnds.push_back(next + nestedSize);
    offset = next;
  }
  return out;
}

}  // namespace nlx::swf
