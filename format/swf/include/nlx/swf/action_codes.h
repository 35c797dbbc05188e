// Action codes of ActionScript 1/2 bytecode (SWF 3 to 8). Codes of 0x80 and above carry
// a 16-bit length and a payload; the others are one byte.
#pragma once

#include <cstdint>
#include <string>

namespace nlx::swf {

enum class ActionCode : uint8_t {
  End = 0x00,
  // SWF 3
  NextFrame = 0x04,
  PreviousFrame = 0x05,
  Play = 0x06,
  Stop = 0x07,
  ToggleQuality = 0x08,
  StopSounds = 0x09,
  GotoFrame = 0x81,
  GetURL = 0x83,
  WaitForFrame = 0x8A,
  SetTarget = 0x8B,
  GoToLabel = 0x8C,
  // SWF 4
  Add = 0x0A,
  Subtract = 0x0B,
  Multiply = 0x0C,
  Divide = 0x0D,
  Equals = 0x0E,
  Less = 0x0F,
  And = 0x10,
  Or = 0x11,
  Not = 0x12,
  StringEquals = 0x13,
  StringLength = 0x14,
  StringExtract = 0x15,
  Pop = 0x17,
  ToInteger = 0x18,
  GetVariable = 0x1C,
  SetVariable = 0x1D,
  SetTarget2 = 0x20,
  StringAdd = 0x21,
  GetProperty = 0x22,
  SetProperty = 0x23,
  CloneSprite = 0x24,
  RemoveSprite = 0x25,
  Trace = 0x26,
  StartDrag = 0x27,
  EndDrag = 0x28,
  StringLess = 0x29,
  RandomNumber = 0x30,
  MBStringLength = 0x31,
  CharToAscii = 0x32,
  AsciiToChar = 0x33,
  GetTime = 0x34,
  MBStringExtract = 0x35,
  MBCharToAscii = 0x36,
  MBAsciiToChar = 0x37,
  WaitForFrame2 = 0x8D,
  Push = 0x96,
  Jump = 0x99,
  GetURL2 = 0x9A,
  If = 0x9D,
  Call = 0x9E,
  GotoFrame2 = 0x9F,
  // SWF 5
  Delete = 0x3A,
  Delete2 = 0x3B,
  DefineLocal = 0x3C,
  CallFunction = 0x3D,
  Return = 0x3E,
  Modulo = 0x3F,
  NewObject = 0x40,
  DefineLocal2 = 0x41,
  InitArray = 0x42,
  InitObject = 0x43,
  TypeOf = 0x44,
  TargetPath = 0x45,
  Enumerate = 0x46,
  Add2 = 0x47,
  Less2 = 0x48,
  Equals2 = 0x49,
  ToNumber = 0x4A,
  ToString = 0x4B,
  PushDuplicate = 0x4C,
  StackSwap = 0x4D,
  GetMember = 0x4E,
  SetMember = 0x4F,
  Increment = 0x50,
  Decrement = 0x51,
  CallMethod = 0x52,
  NewMethod = 0x53,
  BitAnd = 0x60,
  BitOr = 0x61,
  BitXor = 0x62,
  BitLShift = 0x63,
  BitRShift = 0x64,
  BitURShift = 0x65,
  StoreRegister = 0x87,
  ConstantPool = 0x88,
  With = 0x94,
  DefineFunction = 0x9B,
  // SWF 6
  InstanceOf = 0x54,
  Enumerate2 = 0x55,
  StrictEquals = 0x66,
  Greater = 0x67,
  StringGreater = 0x68,
  // SWF 7
  Throw = 0x2A,
  CastOp = 0x2B,
  ImplementsOp = 0x2C,
  Extends = 0x69,
  DefineFunction2 = 0x8E,
  Try = 0x8F,
  // Flash Lite
  FSCommand2 = 0x2D,
};

// The action's name, or nullptr for an unassigned code.
const char* actionName(uint8_t code);
// The action's name, or "Unknown0xNN" for an unassigned code.
std::string actionLabel(uint8_t code);

// Flags of DefineFunction2: which values are preloaded into registers or suppressed.
namespace function2_flags {
constexpr uint16_t kPreloadThis = 0x0001, kSuppressThis = 0x0002, kPreloadArguments = 0x0004,
                   kSuppressArguments = 0x0008, kPreloadSuper = 0x0010, kSuppressSuper = 0x0020, kPreloadRoot = 0x0040,
                   kPreloadParent = 0x0080, kPreloadGlobal = 0x0100;
}

// Flags of GotoFrame2: play after going, and whether a scene bias follows.
namespace gotoframe2_flags {
constexpr uint8_t kPlay = 0x01, kSceneBias = 0x02;
}

// Try: which parts the statement has and where the caught value goes.
namespace try_flags {
constexpr uint8_t kCatch = 0x01, kFinally = 0x02, kCatchInRegister = 0x04;
}

// Property indexes of GetProperty/SetProperty.
enum class PropertyIndex : uint8_t {
  X = 0,
  Y,
  XScale,
  YScale,
  CurrentFrame,
  TotalFrames,
  Alpha,
  Visible,
  Width,
  Height,
  Rotation,
  Target,
  FramesLoaded,
  Name,
  DropTarget,
  Url,
  HighQuality,
  FocusRect,
  SoundBufTime,
  Quality,
  XMouse,
  YMouse,
};

}  // namespace nlx::swf
