// The .sol format of local shared objects: a header ("\0\xBF", the length of the rest,
// "TCSO", six fixed bytes, the name, four bytes of AMF version 0), then each property as
// a name, an AMF0 value and a zero byte.
#include "shared_object_file.h"

#include <cmath>
#include <cstring>
#include <map>

#include "avm1/builtin_types.h"
#include "avm1/text.h"

namespace nlx::movie {

using avm1::Object;
using avm1::Str;
using avm1::Value;
using avm1::Vm;

namespace {

// AMF0 type markers, each written as one byte before its value. Writer puts arrays out as
// kEcmaArray; kStrictArray is handled by Reader alone.
enum Marker : uint8_t {
  kNumber = 0,
  kBoolean = 1,
  kString = 2,
  kObject = 3,
  kNull = 5,
  kUndefined = 6,
  kReference = 7,
  kEcmaArray = 8,
  kObjectEnd = 9,
  kStrictArray = 10,
  kDate = 11,
  kLongString = 12,
};

constexpr size_t kMaxDepth = 256;  // deeper data is cut, so a file never exhausts the stack

bool isBadNameChar(char16_t c) { return std::u16string_view(u"~%&\\;:\"',<>?# ").find(c) != std::u16string_view::npos; }

// Appends big-endian AMF0 data to `out`. One Writer must serve a whole file, because seen_ numbers
// the objects across all its properties and references are indexes into that numbering.
class Writer {
 public:
  explicit Writer(Vm& vm) : vm_(vm) {}
  std::vector<uint8_t> out;

  void u8(uint8_t b) { out.push_back(b); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v >> 8));
    u8(static_cast<uint8_t>(v));
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v >> 16));
    u16(static_cast<uint16_t>(v));
  }
  // The double's bits go out high word first whatever the host's byte order: 1.0 becomes 3F F0 and
  // six zero bytes.
  void number(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    u32(static_cast<uint32_t>(bits >> 32));
    u32(static_cast<uint32_t>(bits));
  }
  // A name (property or shared object): UTF-8 after a 16-bit length, cut at 65535 bytes.
  void name(const std::u16string& s) {
    std::string t = avm1::utf16ToUtf8(s);
    if (t.size() > 0xFFFF) t.resize(0xFFFF);
    u16(static_cast<uint16_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
  }
  // The properties of `o` worth keeping, oldest first (for..in lists them newest first),
  // so a reader that sets them in file order makes them in the same order again.
  std::vector<std::pair<Str*, Value>> properties(Object* o) {
    std::vector<Str*> names;
    vm_.enumerate(o, names);
    std::vector<std::pair<Str*, Value>> out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      Str* n = *it;
      Value v;
      // A read that does not complete normally drops that one property. The abort is cleared so
      // the rest can still be read.
      if (vm_.getMember(o, n, v) != avm1::Completion::Normal) {
        vm_.clearAbort();
        continue;
      }
      if (keeps(v)) out.emplace_back(n, v);
    }
    return out;
  }
  // Primitives pass. Functions and display objects are left out here, before their name is
  // written, so no name is left without a value.
  static bool keeps(const Value& v) {
    Object* o = v.asObject();
    return !o || (!o->isCallable() && !o->isDisplayObject());
  }
  // Writes the marker and then the payload, calling itself for the properties of objects and
  // arrays. The primitive cases must come first, since v.o is read once they are ruled out.
  void value(const Value& v, size_t depth) {
    if (v.isUndefined()) return u8(kUndefined);
    if (v.isNull()) return u8(kNull);
    if (v.isBoolean()) {
      u8(kBoolean);
      return u8(v.b ? 1 : 0);
    }
    if (v.isNumber()) {
      u8(kNumber);
      return number(v.n);
    }
    if (v.isString()) return string(v.s->text);
    Object* o = v.o;
    if (auto it = seen_.find(o); it != seen_.end()) {
      u8(kReference);
      return u16(static_cast<uint16_t>(it->second));
    }
    // Numbered before its properties are written, so a cycle leading back here ends in a reference
    // instead of endless recursion. The first object gets 0, the next 1.
    seen_.emplace(o, seen_.size());
    Value prim;
    if (o->kind == avm1::ObjKind::Date && o->primitive(prim)) {
      u8(kDate);
      number(vm_.toNumber(prim));
      return u16(0);
    }
    // An object at depth 256 is replaced by undefined, so the deepest value written is at 256, the
    // last depth Reader::value accepts.
    if (depth >= kMaxDepth) return u8(kUndefined);
    auto props = properties(o);
    if (o->kind == avm1::ObjKind::Array) {
      // Elements go out as named properties, their index as the name, so gaps cost nothing and
      // non-index properties survive too. The length goes in front as the count.
      u8(kEcmaArray);
      Value length;
      vm_.getMember(o, vm_.s_length, length);
      u32(static_cast<uint32_t>(Vm::toUint32(vm_.toNumber(length))));
    } else {
      u8(kObject);
    }
    for (auto& [n, item] : props) {
      name(n->text);
      value(item, depth + 1);
    }
    // An empty name and then the end marker, bytes 00 00 09, is what Reader::properties stops at.
    u16(0);
    u8(kObjectEnd);
  }
  void string(const std::u16string& s) {
    std::string t = avm1::utf16ToUtf8(s);
    // The choice goes by UTF-8 bytes, not characters: 65535 bytes still fit the 16-bit length,
    // 65536 need the long form.
    if (t.size() <= 0xFFFF) {
      u8(kString);
      u16(static_cast<uint16_t>(t.size()));
    } else {
      u8(kLongString);
      u32(static_cast<uint32_t>(t.size()));
    }
    out.insert(out.end(), t.begin(), t.end());
  }

 private:
  Vm& vm_;
  std::map<Object*, size_t> seen_;
};

// Reads what Writer produces, from a byte vector it holds by reference, so the vector must outlive
// it. Failure is sticky: once `ok` is false, reads return zero or empty values and callers test
// `ok` afterwards instead of after each read.
class Reader {
 public:
  Reader(Vm& vm, const std::vector<uint8_t>& b) : vm_(vm), b_(b) {}
  size_t pos = 0;
  bool ok = true;

  bool has(size_t n) {
    // Reads check here before moving pos, so pos stays within the buffer and the subtraction does
    // not wrap.
    if (b_.size() - pos < n) ok = false;
    return ok;
  }
  uint8_t u8() { return has(1) ? b_[pos++] : 0; }
  uint16_t u16() {
    if (!has(2)) return 0;
    uint16_t v = static_cast<uint16_t>(b_[pos] << 8 | b_[pos + 1]);
    pos += 2;
    return v;
  }
  uint32_t u32() {
    // The high half is read in a statement of its own, because the order of two reads within one
    // expression would not be fixed.
    uint32_t hi = u16();
    return hi << 16 | u16();
  }
  double number() {
    uint64_t bits = static_cast<uint64_t>(u32()) << 32;
    bits |= u32();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  std::u16string text(size_t n) {
    if (!has(n)) return {};
    std::string t(reinterpret_cast<const char*>(b_.data() + pos), n);
    pos += n;
    return avm1::utf8ToUtf16(t);
  }
  std::u16string name() { return text(u16()); }
  // Properties up to the end marker (an empty name and kObjectEnd).
  void properties(Object* o, size_t depth) {
    while (ok) {
      std::u16string n = name();
      // A failed name read is empty as well; the u8 that follows then returns 0, which is not the
      // end marker, so the loop ends as a failure.
      if (n.empty()) {
        if (u8() != kObjectEnd) ok = false;
        return;
      }
      Value v = value(depth + 1);
      if (ok) vm_.setMember(o, vm_.atom(n), v);
    }
  }
  Value value(size_t depth) {
    if (depth > kMaxDepth) {
      ok = false;
      return Value();
    }
    switch (u8()) {
      case kNumber: return Value::number(number());
      case kBoolean: return Value::boolean(u8() != 0);
      case kString: return vm_.strValue(text(u16()));
      case kLongString: return vm_.strValue(text(u32()));
      case kNull: return Value::null();
      case kUndefined: return Value();
      case kReference: {
        uint16_t i = u16();
        // Just objects already met can be referred to; a later or unknown index marks the file as
        // damaged.
        if (i >= objects_.size()) ok = false;
        return ok ? Value::object(objects_[i]) : Value();
      }
      case kObject: {
        Object* o = vm_.newObject();
        // Registered before its properties are read, so a property that refers back to this object
        // finds it.
        objects_.push_back(o);
        properties(o, depth);
        return Value::object(o);
      }
      case kEcmaArray: {
        Object* a = vm_.newArray();
        objects_.push_back(a);
        u32();  // the count is only a hint
        properties(a, depth);
        return Value::object(a);
      }
      case kStrictArray: {
        Object* a = vm_.newArray();
        objects_.push_back(a);
        uint32_t n = u32();
        // The count comes from the file and may be huge, but each value takes at least its marker
        // byte, so the loop stops when the data runs out.
        for (uint32_t i = 0; i < n && ok; ++i) {
          Value v = value(depth + 1);
          vm_.setMember(a, vm_.toStr(Value::number(i)), v);
        }
        return Value::object(a);
      }
      case kDate: {
        double t = number();
        u16();  // the time zone, which the player ignores
        Value ctor = vm_.getOwnValue(vm_.global, u"Date"), arg = Value::number(t), d;
        if (vm_.construct(ctor, avm1::Args{&arg, 1}, d) != avm1::Completion::Normal) vm_.clearAbort();
        // Dates take a reference number as well, since Writer enters them in seen_.
        if (Object* o = d.asObject()) objects_.push_back(o);
        return d;
      }
      default: ok = false; return Value();
    }
  }

 private:
  Vm& vm_;
  const std::vector<uint8_t>& b_;
  std::vector<Object*> objects_;
};

const uint8_t kSignature[] = {'T', 'C', 'S', 'O', 0, 4, 0, 0, 0, 0};

}  // namespace

// Besides the listed characters, control characters below 0x20 are refused.
bool validSharedObjectName(const std::u16string& name) {
  if (name.empty()) return false;
  for (char16_t c : name)
    if (isBadNameChar(c) || c < 0x20) return false;
  return true;
}

std::u16string sharedObjectFile(const std::u16string& folder, const std::u16string& movieUrl,
                                const std::u16string& localPath, const std::u16string& name) {
  if (folder.empty() || !validSharedObjectName(name)) return {};
  std::u16string path = localPath.empty() ? movieUrl : localPath;
  for (const char16_t* scheme : {u"file:///", u"file://"})
    if (path.rfind(scheme, 0) == 0) {
      path = path.substr(std::char_traits<char16_t>::length(scheme));
      break;
    }
  // Cut before the path is split, so slashes in a query such as ?x=a/b do not turn into folders.
  size_t query = path.find_first_of(u"?#");
  if (query != std::u16string::npos) path.resize(query);
  // The movie's path becomes folders: separators are one kind, a drive's colon goes.
  std::u16string folders;
  for (char16_t c : path) {
    if (c == u'\\') c = u'/';
    if (c == u':') continue;
    if (c == u'/' && (folders.empty() || folders.back() == u'/')) continue;
    folders.push_back(c);
  }
  // No folder may climb out of the store.
  for (size_t at = 0; at <= folders.size();) {
    size_t end = folders.find(u'/', at);
    if (end == std::u16string::npos) end = folders.size();
    std::u16string part = folders.substr(at, end - at);
    // Compares whole parts: a/../b is refused, while a..b is an ordinary folder name.
    if (part == u"." || part == u"..") return {};
    at = end + 1;
  }
  std::u16string file = folder;
  if (file.back() != u'/' && file.back() != u'\\') file += u'/';
  file += u"localhost/";
  // The movie's file name is itself a folder: the store folder /so, the path C/games/a.swf and the
  // name save give /so/localhost/C/games/a.swf/save.sol.
  if (!folders.empty()) file += folders + (folders.back() == u'/' ? u"" : u"/");
  return file + name + u".sol";
}

std::vector<uint8_t> encodeSharedObject(Vm& vm, const std::u16string& name, Object* data) {
  Writer body(vm);
  body.out.assign(std::begin(kSignature), std::end(kSignature));
  body.name(name);
  body.u32(0);  // AMF version 0
  if (data)
    for (auto& [n, v] : body.properties(data)) {
      body.name(n->text);
      body.value(v, 0);
      body.u8(0);
    }
  std::vector<uint8_t> file = {0x00, 0xBF};
  // Counts the body alone, without the two leading bytes and these four, hence the 6 taken off
  // when decoding.
  uint32_t length = static_cast<uint32_t>(body.out.size());
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(length >> shift));
  file.insert(file.end(), body.out.begin(), body.out.end());
  return file;
}

bool decodeSharedObject(Vm& vm, const std::vector<uint8_t>& bytes, Object* data) {
  Reader r(vm, bytes);
  if (r.u8() != 0x00 || r.u8() != 0xBF) return false;
  uint32_t length = r.u32();
  // Testing r.ok first matters: it proves that six bytes were there, so the subtraction cannot
  // wrap.
  if (!r.ok || length != bytes.size() - 6 || !r.has(sizeof kSignature)) return false;
  // Compares the four letters; the six bytes after them are skipped unread.
  if (std::memcmp(bytes.data() + r.pos, kSignature, 4) != 0) return false;
  r.pos += sizeof kSignature;
  // Read to move past it; the stored name is not compared with anything.
  r.name();
  if (r.u32() != 0) return false;  // only AMF0 bodies are read
  // Read into a scratch object first, so a damaged file sets nothing.
  Object* scratch = vm.newObject();
  while (r.ok && r.pos < bytes.size()) {
    std::u16string n = r.name();
    Value v = r.value(0);
    // The zero byte that closes a property; its presence is required, its value is not checked.
    r.u8();
    if (r.ok && !n.empty()) vm.setMember(scratch, vm.atom(n), v);
  }
  if (!r.ok) return false;
  std::vector<Str*> names;
  vm.enumerate(scratch, names);
  // enumerate lists the newest first, so going backwards creates the properties on `data` in file
  // order.
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    vm.setMember(data, *it, vm.getOwnValue(scratch, (*it)->text));
  return true;
}

}  // namespace nlx::movie
