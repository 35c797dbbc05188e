// Target paths: "clip1.clip2", "/a/b", "../x", "a:b:c" name display objects from a start
// object. Every one of ':', '.' and '/' separates names, except that once a '/' has been
// seen a '.' is part of the name; ".." (alone, or before a '/' or ':', but never right
// after a '.') climbs to the parent.
// SWF 4 knows only '/'.
#include <cstdlib>

#include "text.h"
#include "vm.h"

namespace nlx::avm1 {

namespace {

bool isLevelName(Vm& vm, std::u16string_view name, int& level) {
  if (name.size() < 7) return false;
  std::u16string prefix(name.substr(0, 6));
  if (vm.caseSensitive() ? prefix != u"_level" : foldText(prefix) != u"_level") return false;
  long n = 0;
  for (char16_t c : name.substr(6)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    if (n > 1000000) return false;
  }
  level = static_cast<int>(n);
  return true;
}

}  // namespace

Object* Vm::resolvePath(Object* root, Object* start, std::u16string_view path, bool swf4, Object* thisObj) {
  if (path.empty()) return start;
  Object* cur = start;
  bool slash = swf4;
  if (swf4 && path.size() > 6 && path[6] >= '0' && path[6] <= '9' &&
      (foldText(std::u16string(path.substr(0, 6))) == u"_level" ||
       foldText(std::u16string(path.substr(0, 6))) == u"_flash")) {
    // SWF 4 reads a level number ("_level1", "_flash1") as far as it goes and ignores
    // the rest of that name.
    size_t i = 6;
    int level = 0;
    while (i < path.size() && path[i] >= '0' && path[i] <= '9' && level < 1000000)
      level = level * 10 + (path[i++] - '0');
    cur = host ? host->level(level) : nullptr;
    size_t slashAt = path.find('/', i);
    if (!cur || slashAt == std::u16string_view::npos) return cur;
    path.remove_prefix(slashAt + 1);
  }
  if (path[0] == '/') {
    path.remove_prefix(1);
    cur = root;
    slash = true;
  }
  bool first = true;
  char16_t separator = 0;  // the one before the name being read
  while (!path.empty()) {
    if (!cur) return nullptr;
    // Leading colons are skipped: "foo", ":foo" and ":::foo" are the same.
    while (!swf4 && !path.empty() && path[0] == ':') {
      path.remove_prefix(1);
      separator = ':';
    }
    // ".." climbs to the parent when it is a whole name, unless a '.' came before it.
    if (separator != '.' && path.size() >= 2 && path[0] == '.' && path[1] == '.' &&
        (path.size() == 2 || path[2] == '/' || (path[2] == ':' && !swf4))) {
      // After a parent step a '.' is part of the name, as after a '/'.
      slash = true;
      if (path.size() > 2) {
        separator = path[2];
        path.remove_prefix(3);
      } else {
        path.remove_prefix(2);
      }
      cur = cur->displayParent();
      if (!cur) return nullptr;
      first = false;
      continue;
    }
    size_t pos = 0;
    for (; pos < path.size(); ++pos) {
      char16_t c = path[pos];
      if ((c == ':' && !swf4) || (c == '.' && !slash)) break;
      if (c == '/') {
        slash = true;
        break;
      }
    }
    std::u16string_view name = path.substr(0, pos);
    separator = pos < path.size() ? path[pos] : 0;
    path.remove_prefix(pos < path.size() ? pos + 1 : pos);
    Value v;
    int level = 0;
    // Display children come before variables here, unlike member access.
    if (swf4) {
      // SWF 4 paths name clips only: no variables, properties or "_root" on the way.
      Object* child = cur->isDisplayObject() ? cur->displayChild(*this, key(atom(name))) : nullptr;
      if (!child) return nullptr;
      v = Value::object(child);
    } else if (first && thisObj && name == u"this") {
      v = Value::object(thisObj);
    } else if (Object* child = cur->isDisplayObject() ? cur->displayChild(*this, key(atom(name))) : nullptr) {
      v = Value::object(child);
    } else if (cur->isDisplayObject() && isLevelName(*this, name, level)) {
      if (host) v = Value::object(host->level(level));
    } else {
      if (!getMember(cur, atom(name), v)) return nullptr;
    }
    cur = v.isObject() ? v.o : nullptr;
    if (!cur) return nullptr;
    first = false;
  }
  return cur;
}

Object* Vm::resolveTargetPath(Object* base, std::u16string_view path) {
  if (!base) base = currentTarget();
  Object* root = base ? base->displayRoot() : nullptr;
  return resolvePath(root ? root : base, base, path, false, nullptr);
}

}  // namespace nlx::avm1
