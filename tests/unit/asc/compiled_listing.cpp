#include "compiled_listing.h"

#include <map>

#include "lexer.h"
#include "movie_builder.h"
#include "nlx/swf/action_decoder.h"
#include "nlx/swf/movie_reader.h"
#include "parser.h"

namespace nlx::asc::testing {

using namespace nlx::swf;

std::vector<uint8_t> compileMovie(const std::string& source, int version) {
  auto tokens = tokenizeText(source, "test.as");
  auto program = parseProgram(tokens);
  MovieOverrides overrides;
  overrides.version = static_cast<uint8_t>(version);
  return buildMovie(program, overrides);
}

namespace {

std::string pushText(const PushValue& v, const std::vector<std::string>& pool) {
  switch (v.type) {
    case PushValue::Type::String: return "'" + v.text + "'";
    case PushValue::Type::Constant8:
    case PushValue::Type::Constant16: return v.index < pool.size() ? "'" + pool[v.index] + "'" : "c?";
    case PushValue::Type::Null: return "null";
    case PushValue::Type::Undefined: return "undefined";
    case PushValue::Type::Register: return "r" + std::to_string(v.index);
    case PushValue::Type::Boolean: return v.boolean ? "true" : "false";
    case PushValue::Type::Integer: return std::to_string(v.integer);
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "%gd", v.number);
      return text;
    }
  }
}

std::string functionText(const DefineFunctionInfo& f) {
  std::string text = f.name + "(";
  for (size_t i = 0; i < f.parameters.size(); ++i) {
    if (i) text += ",";
    if (f.parameters[i].reg) text += "r" + std::to_string(f.parameters[i].reg) + ":";
    text += f.parameters[i].name;
  }
  text += ")";
  if (f.version2) {
    text += " regs=" + std::to_string(f.registerCount);
    static const char* names[] = {"this", "-this", "args", "-args", "super", "-super", "root", "parent", "global"};
    for (unsigned bit = 0; bit < 9; ++bit)
      if (f.flags & (1u << bit)) text += std::string(" ") + names[bit];
  }
  return text;
}

}  // namespace

std::string compiledListing(const std::string& source, int version) {
  auto bytes = compileMovie(source, version);
  Movie movie;
  std::string error;
  if (!readMovie(bytes, movie, error)) return "unreadable movie: " + error;
  for (const Tag& tag : movie.tags) {
    if (tag.kind() != TagCode::DoAction) continue;
    std::vector<ActionRecord> records;
    std::map<uint32_t, size_t> indexOf;
    std::vector<std::string> pool;
    for (uint32_t offset = 0; offset < tag.body.size();) {
      ActionRecord r;
      if (!decodeActionAt(tag.body, offset, r, error)) return "bad block: " + error;
      if (r.action() == ActionCode::ConstantPool) {
        decodeConstantPool(r, pool, error);
      } else if (r.code != 0) {
        indexOf[offset] = records.size();
        records.push_back(r);
      }
      offset = r.nextOffset();
    }
    indexOf[static_cast<uint32_t>(tag.body.size() - 1)] = records.size();  // End
    std::string out;
    for (const ActionRecord& r : records) {
      if (!out.empty()) out += "; ";
      out += actionName(r.code);
      switch (r.action()) {
        case ActionCode::Push: {
          std::vector<PushValue> values;
          decodePush(r, values, error);
          for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : " ") + pushText(values[i], pool);
          break;
        }
        case ActionCode::Jump:
        case ActionCode::If: {
          int16_t delta;
          decodeBranchOffset(r, delta, error);
          auto target = indexOf.find(static_cast<uint32_t>(r.nextOffset() + delta));
          out += target == indexOf.end() ? " @?" : " @" + std::to_string(target->second);
          break;
        }
        case ActionCode::DefineFunction:
        case ActionCode::DefineFunction2: {
          DefineFunctionInfo f;
          decodeDefineFunction(r, f, error);
          out += " " + functionText(f);
          break;
        }
        case ActionCode::StoreRegister: out += " r" + std::to_string(r.payload[0]); break;
        case ActionCode::Try: {
          TryInfo t;
          decodeTry(r, t, error);
          out += " try=" + std::to_string(t.trySize);
          if (t.hasCatch) {
            out += " catch=" + std::to_string(t.catchSize);
            out += t.catchInRegister ? " r" + std::to_string(t.catchRegister) : " '" + t.catchName + "'";
          }
          if (t.hasFinally) out += " finally=" + std::to_string(t.finallySize);
          break;
        }
        case ActionCode::GotoFrame: out += " " + std::to_string(r.payload[0] | r.payload[1] << 8); break;
        case ActionCode::GetURL2:
        case ActionCode::GotoFrame2: out += " " + std::to_string(r.payload[0]); break;
        case ActionCode::GetURL:
        case ActionCode::GoToLabel: {
          std::string text(r.payload.begin(), r.payload.end());
          for (char& c : text)
            if (c == 0) c = '|';
          out += " " + text;
          break;
        }
        default: break;
      }
    }
    return out;
  }
  return "no script";
}

std::string compileError(const std::string& source, int version) {
  try {
    compileMovie(source, version);
  } catch (const CompileError& e) { return e.what(); }
  return "";
}

}  // namespace nlx::asc::testing
