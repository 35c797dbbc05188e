// How the script library reads a module command's result once the control has decoded
// the entities: one value in a JSON-like notation with dates and XML documents. The
// runtime never reads results; this model lets the runtime's side check that what it
// sends reads back as meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nlx::wire {

struct ScriptMember;

struct ScriptValue {
  enum class Kind { Undefined, Null, Boolean, Number, String, Array, Object, Date, Xml };

  Kind kind = Kind::Undefined;
  bool boolean = false;
  double number = 0;                  // Number, and Date as milliseconds since 1970
  std::u16string text;                // String, and Xml as the text between its tags
  std::vector<ScriptValue> items;     // Array
  std::vector<ScriptMember> members;  // Object, in order
};

struct ScriptMember {
  std::u16string name;
  ScriptValue value;
};

// Reads one value from the start of `text` (white space and comments before it are
// skipped; anything after it is ignored). Text that is no value, or a value that is cut
// off, gives Undefined; nothing is reported and nothing is read past the text.
ScriptValue readScriptValue(std::u16string_view text);

}  // namespace nlx::wire
