// Splitting an action block into records and decoding the operands of the actions that
// carry them; a disassembler that lists a block as text.
//
// Operand decoders read what a payload holds even when it is malformed, so a player can
// run such a block the same way every time: a field cut short by the payload's end reads
// its missing bytes as zero, and a string without its terminator runs to the end. They
// answer false (with a message) whenever the payload did not hold what its action promises.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nlx/swf/action_codes.h"

namespace nlx::swf {

struct ActionRecord {
  uint32_t offset = 0;  // of the action code within its block
  uint8_t code = 0;
  std::span<const uint8_t> payload;  // empty for codes below 0x80
  uint32_t size = 1;                 // code, length field and payload
  uint32_t nextOffset() const { return offset + size; }
  ActionCode action() const { return static_cast<ActionCode>(code); }
};

// Why a decoder refused, for callers that react to it rather than show the message.
enum class ActionFault : uint8_t {
  None,
  OutsideBlock,     // the offset is not inside the block
  HeaderCutShort,   // the block ends inside the code and length field
  PayloadPastEnd,   // the payload runs past the end of the block
  PayloadCutShort,  // an operand is cut short by the payload's end
  UnknownPushType,  // a Push value of a type no player knows; the values before it are kept
};

// Decodes the record at `offset`. False with a message when the offset is outside the
// block or the record's payload runs past the end.
bool decodeActionAt(std::span<const uint8_t> block, uint32_t offset, ActionRecord& record, std::string& error,
                    ActionFault* fault = nullptr);

struct PushValue {
  enum class Type : uint8_t {
    String = 0,
    Float = 1,
    Null = 2,
    Undefined = 3,
    Register = 4,
    Boolean = 5,
    Double = 6,
    Integer = 7,
    Constant8 = 8,
    Constant16 = 9,
  };
  Type type = Type::Undefined;
  std::string text;      // String
  double number = 0;     // Float, Double
  int32_t integer = 0;   // Integer
  bool boolean = false;  // Boolean
  uint16_t index = 0;    // Register, Constant8, Constant16
};
// A value cut short is kept; an unknown type ends the list.
bool decodePush(const ActionRecord& record, std::vector<PushValue>& values, std::string& error,
                ActionFault* fault = nullptr);

bool decodeConstantPool(const ActionRecord& record, std::vector<std::string>& constants, std::string& error);

struct DefineFunctionInfo {
  std::string name;
  struct Parameter {
    uint8_t reg = 0;  // DefineFunction2: 0 means the parameter lives in a variable
    std::string name;
  };
  std::vector<Parameter> parameters;
  bool version2 = false;
  uint8_t registerCount = 0;  // DefineFunction2
  uint16_t flags = 0;         // DefineFunction2, see function2_flags
  // The body follows the record. Its size is the payload's last two bytes, so a function
  // whose parameter list is malformed still keeps its body where its size says.
  uint16_t codeSize = 0;
};
bool decodeDefineFunction(const ActionRecord& record, DefineFunctionInfo& info, std::string& error);

struct TryInfo {
  bool catchInRegister = false;
  bool hasCatch = false;
  bool hasFinally = false;
  uint16_t trySize = 0, catchSize = 0, finallySize = 0;
  std::string catchName;
  uint8_t catchRegister = 0;
};
bool decodeTry(const ActionRecord& record, TryInfo& info, std::string& error);

// Jump and If: the branch offset, relative to the next record.
bool decodeBranchOffset(const ActionRecord& record, int16_t& offset, std::string& error);

// With: the size of the block run with the object in scope, which follows the record.
bool decodeWith(const ActionRecord& record, uint16_t& size, std::string& error);

// GotoFrame: the frame number, from 0.
bool decodeGotoFrame(const ActionRecord& record, uint16_t& frame, std::string& error);

struct GetURLInfo {
  std::string url, target;
};
bool decodeGetURL(const ActionRecord& record, GetURLInfo& info, std::string& error);

// WaitForFrame (frame and skip count) and WaitForFrame2 (skip count only; the frame
// comes from the stack).
struct WaitForFrameInfo {
  uint16_t frame = 0;
  uint8_t skipCount = 0;
};
bool decodeWaitForFrame(const ActionRecord& record, WaitForFrameInfo& info, std::string& error);

// SetTarget and GoToLabel: their one string.
bool decodeStringOperand(const ActionRecord& record, std::string& text, std::string& error);

// StoreRegister (the register) and GetURL2 (its flags): their one byte.
bool decodeByteOperand(const ActionRecord& record, uint8_t& value, std::string& error);

struct GotoFrame2Info {
  uint8_t flags = 0;       // see gotoframe2_flags
  uint16_t sceneBias = 0;  // only with gotoframe2_flags::kSceneBias
};
bool decodeGotoFrame2(const ActionRecord& record, GotoFrame2Info& info, std::string& error);

// A listing of the block, one action a line with its offset and operands. Function
// bodies, with blocks and try blocks are indented. Decoding errors end the listing
// with a line saying why.
std::string disassembleActions(std::span<const uint8_t> block, const std::string& indent = "");

}  // namespace nlx::swf
