// XMLNode and XML: a DOM tree of element and text nodes, the lenient parser of the Flash
// player with its status codes, and serialization back to text.
#include <algorithm>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "builtin_installers.h"

namespace nlx::avm1 {

namespace {

constexpr int kElementNode = 1;
constexpr int kTextNode = 3;
constexpr size_t kMaxDepth = 256;  // deeper documents stop parsing instead of exhausting the stack

class XmlNodeObject : public Object {
 public:
  int type = kElementNode;
  Str* name = nullptr;   // null for text nodes and the document node
  Str* value = nullptr;  // null for elements
  Object* attributes = nullptr;
  std::vector<XmlNodeObject*> children;
  XmlNodeObject* parent = nullptr;
  ArrayObject* childArray = nullptr;  // what childNodes hands out, kept in step with children
  // Document nodes (XML objects) only:
  Str* xmlDecl = nullptr;
  Str* docTypeDecl = nullptr;
  Object* idMap = nullptr;

  explicit XmlNodeObject(Object* p) : Object(p) { kind = ObjKind::XmlNode; }
  void trace(Tracer& t) override {
    Object::trace(t);
    t.mark(name); t.mark(value); t.mark(attributes); t.mark(parent); t.mark(childArray);
    t.mark(xmlDecl); t.mark(docTypeDecl); t.mark(idMap);
    for (auto* c : children) t.mark(c);
  }
};

XmlNodeObject* asNode(Object* o) {
  return o && o->kind == ObjKind::XmlNode ? static_cast<XmlNodeObject*>(o) : nullptr;
}
XmlNodeObject* asNode(const Value& v) { return asNode(v.asObject()); }

// Nodes the parser and the factory methods make take XMLNode.prototype as it is now, so
// movies that replace it get their own class for every node.
Object* currentNodeProto(Vm& vm) {
  Value ctor = vm.getOwnValue(vm.global, u"XMLNode");
  if (Object* c = ctor.asObject()) {
    Value p = vm.getOwnValue(c, u"prototype");
    if (p.isObject()) return p.o;
  }
  return vm.xmlNodeProto;
}

XmlNodeObject* makeNode(Vm& vm, Object* proto, int type, Str* text) {
  auto* n = vm.heap.make<XmlNodeObject>(proto ? proto : currentNodeProto(vm));
  n->type = type;
  if (type == kElementNode) n->name = text;
  else n->value = text;
  n->attributes = vm.newObject();
  return n;
}

void syncChildArray(Vm& vm, XmlNodeObject* n) {
  if (!n->childArray) return;
  n->childArray->items.clear();
  n->childArray->fillHoles();
  for (auto* c : n->children) n->childArray->items.push_back(Value::object(c));
}

void detach(Vm& vm, XmlNodeObject* child) {
  XmlNodeObject* p = child->parent;
  if (!p) return;
  auto it = std::find(p->children.begin(), p->children.end(), child);
  if (it != p->children.end()) p->children.erase(it);
  child->parent = nullptr;
  syncChildArray(vm, p);
}

bool isAncestorOrSelf(XmlNodeObject* maybeAncestor, XmlNodeObject* n) {
  for (size_t d = 0; n && d < 100000; n = n->parent, ++d)
    if (n == maybeAncestor) return true;
  return false;
}

// Puts child into parent before `before` (null: at the end). Refuses cycles.
// A node that already is a child of `parent` stays where it is.
bool insertChild(Vm& vm, XmlNodeObject* parent, XmlNodeObject* child, XmlNodeObject* before) {
  if (child->parent == parent || isAncestorOrSelf(child, parent)) return false;
  if (before && before->parent != parent) return false;
  if (before == child) return false;
  detach(vm, child);
  auto pos = before ? std::find(parent->children.begin(), parent->children.end(), before) : parent->children.end();
  parent->children.insert(pos, child);
  child->parent = parent;
  syncChildArray(vm, parent);
  return true;
}

// ---- text escaping ----

std::u16string escapeText(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    switch (c) {
      case '&': out += u"&amp;"; break;
      case '<': out += u"&lt;"; break;
      case '>': out += u"&gt;"; break;
      case '"': out += u"&quot;"; break;
      case '\'': out += u"&apos;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Known entities and character references become characters; anything else stays as written.
std::u16string unescapeText(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') { out.push_back(s[i]); continue; }
    size_t semi = s.find(u';', i + 1);
    if (semi == std::u16string_view::npos || semi - i > 12) { out.push_back('&'); continue; }
    std::u16string_view ent = s.substr(i + 1, semi - i - 1);
    char16_t c = 0;
    bool known = true;
    if (ent == u"amp") c = '&';
    else if (ent == u"lt") c = '<';
    else if (ent == u"gt") c = '>';
    else if (ent == u"quot") c = '"';
    else if (ent == u"apos") c = '\'';
    else if (ent.size() > 1 && ent[0] == '#') {
      bool hex = ent[1] == 'x' || ent[1] == 'X';
      size_t start = hex ? 2 : 1;
      uint32_t v = 0;
      known = start < ent.size();
      for (size_t k = start; k < ent.size() && known; ++k) {
        char16_t d = ent[k];
        int digit = (d >= '0' && d <= '9') ? d - '0'
                    : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
        if (digit < 0) known = false;
        else v = std::min<uint32_t>(v * (hex ? 16 : 10) + digit, 0x10FFFF);
      }
      if (known) {
        if (v > 0xFFFF) {
          v -= 0x10000;
          out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
          c = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
          c = static_cast<char16_t>(v);
        }
      }
    } else {
      known = false;
    }
    if (!known) { out.push_back('&'); continue; }
    out.push_back(c);
    i = semi;
  }
  return out;
}

// ---- serialization ----

void writeNode(Vm& vm, XmlNodeObject* n, std::u16string& out, size_t depth) {
  if (depth > kMaxDepth * 4) return;
  if (n->type == kElementNode) {
    if (n->name) {
      out += u"<";
      out += n->name->text;
      if (n->attributes) {
        auto& entries = n->attributes->props.entries();
        for (size_t i = entries.size(); i-- > 0;) {
          Property& p = entries[i];
          if (!p.alive || (p.flags & kDontEnum)) continue;
          Value v = p.value;
          if (p.isAccessor()) vm.getMember(n->attributes, p.name, v);
          out += u" ";
          out += p.name->text;
          out += u"=\"";
          out += escapeText(vm.toText(v));
          out += u"\"";
        }
      }
      out += n->children.empty() ? u" />" : u">";
    }
    for (auto* c : n->children) writeNode(vm, c, out, depth + 1);
    if (n->name && !n->children.empty()) {
      out += u"</";
      out += n->name->text;
      out += u">";
    }
  } else if (n->type == kTextNode) {
    if (n->value) out += escapeText(n->value->text);
  } else if (n->value) {
    out += n->value->text;
  }
}

// ---- parsing ----

bool isXmlSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Parser {
  Vm& vm;
  XmlNodeObject* doc;
  std::u16string_view s;
  bool ignoreWhite;
  size_t pos = 0;
  std::vector<XmlNodeObject*> open;

  bool startsWith(std::u16string_view p) const { return s.substr(pos, p.size()) == p; }

  XmlNodeObject* top() { return open.back(); }

  void addText(std::u16string text, bool raw) {
    if (ignoreWhite && std::all_of(text.begin(), text.end(), isXmlSpace)) return;
    auto* t = makeNode(vm, nullptr, kTextNode, vm.str(raw ? std::move(text) : unescapeText(text)));
    insertChild(vm, top(), t, nullptr);
  }

  // Reads an element start tag at pos ('<' already seen); returns a status code.
  int startTag() {
    size_t i = pos + 1;
    size_t nameStart = i;
    while (i < s.size() && !isXmlSpace(s[i]) && s[i] != '>' && s[i] != '/') ++i;
    if (i >= s.size()) return -6;
    auto* el = makeNode(vm, nullptr, kElementNode, vm.str(std::u16string(s.substr(nameStart, i - nameStart))));
    bool selfClosing = false;
    std::vector<std::pair<Str*, Value>> attrs;
    while (true) {
      while (i < s.size() && isXmlSpace(s[i])) ++i;
      if (i >= s.size()) return -6;
      if (s[i] == '>') { ++i; break; }
      if (s[i] == '/') {
        if (i + 1 < s.size() && s[i + 1] == '>') { selfClosing = true; i += 2; break; }
        return -6;
      }
      size_t an = i;
      while (i < s.size() && !isXmlSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
      std::u16string attrName(s.substr(an, i - an));
      while (i < s.size() && isXmlSpace(s[i])) ++i;
      if (i >= s.size() || s[i] != '=' || attrName.empty()) return -6;
      ++i;
      while (i < s.size() && isXmlSpace(s[i])) ++i;
      if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return -6;
      char16_t q = s[i++];
      size_t end = s.find(q, i);
      if (end == std::u16string_view::npos) return -8;
      attrs.emplace_back(vm.atom(attrName), vm.strValue(unescapeText(s.substr(i, end - i))));
      i = end + 1;
    }
    // The player keeps attributes newest first, so for..in and toString show them in
    // document order; the first of two equal names wins.
    for (size_t k = 0; k < attrs.size(); ++k) {
      for (size_t j = 0; j < k; ++j) if (vm.key(attrs[j].first) == vm.key(attrs[k].first)) attrs[k].first = nullptr;
    }
    for (size_t k = attrs.size(); k-- > 0;)
      if (attrs[k].first) el->attributes->setOwn(attrs[k].first, vm.key(attrs[k].first), attrs[k].second);
    pos = i;
    insertChild(vm, top(), el, nullptr);
    if (doc->idMap) {
      Value id = vm.getOwnValue(el->attributes, u"id");
      if (!id.isUndefined()) {
        Str* idName = vm.atom(vm.toStr(id));
        doc->idMap->setOwn(idName, vm.key(idName), Value::object(el));
      }
    }
    if (!selfClosing) {
      if (open.size() >= kMaxDepth) return -6;
      open.push_back(el);
    }
    return 0;
  }

  int endTag() {
    size_t close = s.find(u'>', pos);
    if (close == std::u16string_view::npos) return -6;
    std::u16string_view name = s.substr(pos + 2, close - pos - 2);
    while (!name.empty() && isXmlSpace(name.back())) name.remove_suffix(1);
    pos = close + 1;
    if (open.size() <= 1) return -10;
    if (top()->name->text != name) return -9;
    open.pop_back();
    return 0;
  }

  int run() {
    open.push_back(doc);
    while (pos < s.size()) {
      if (s[pos] != '<') {
        size_t next = s.find(u'<', pos);
        if (next == std::u16string_view::npos) next = s.size();
        addText(std::u16string(s.substr(pos, next - pos)), false);
        pos = next;
        continue;
      }
      int status = 0;
      if (startsWith(u"<!--")) {
        size_t end = s.find(u"-->", pos + 4);
        if (end == std::u16string_view::npos) return -5;
        pos = end + 3;
      } else if (startsWith(u"<![CDATA[")) {
        size_t end = s.find(u"]]>", pos + 9);
        if (end == std::u16string_view::npos) return -2;
        addText(std::u16string(s.substr(pos + 9, end - pos - 9)), true);
        pos = end + 3;
      } else if (startsWith(u"<?")) {
        size_t end = s.find(u"?>", pos + 2);
        if (end == std::u16string_view::npos) return -3;
        std::u16string decl(s.substr(pos, end + 2 - pos));
        doc->xmlDecl = vm.str(doc->xmlDecl ? doc->xmlDecl->text + decl : decl);
        pos = end + 2;
      } else if (startsWith(u"<!")) {
        size_t i = pos + 2;
        int brackets = 0;
        while (i < s.size() && (s[i] != '>' || brackets > 0)) {
          if (s[i] == '[') ++brackets;
          else if (s[i] == ']' && brackets > 0) --brackets;
          ++i;
        }
        if (i >= s.size()) return -4;
        doc->docTypeDecl = vm.str(std::u16string(s.substr(pos, i + 1 - pos)));
        pos = i + 1;
      } else if (startsWith(u"</")) {
        status = endTag();
      } else {
        status = startTag();
      }
      if (status != 0) return status;
    }
    return open.size() > 1 ? -9 : 0;
  }
};

void parseInto(Vm& vm, XmlNodeObject* doc, const std::u16string& text) {
  while (!doc->children.empty()) detach(vm, doc->children.back());
  doc->xmlDecl = nullptr;
  doc->docTypeDecl = nullptr;
  Value iw;
  vm.getMember(doc, vm.atom(u"ignoreWhite"), iw);
  Parser p{vm, doc, text, vm.toBoolean(iw), 0, {}};
  int status = p.run();
  vm.setMember(doc, vm.atom(u"status"), Value::number(status));
}

// ---- XMLNode ----

bool nodeCtor(Vm& vm, Object* self, Args a, Value& ret) {
  if (a.size() < 2) { ret = Value::object(self); return true; }
  int type = vm.toInt(a[0]);
  Object* proto = self && self->proto ? self->proto : vm.xmlNodeProto;
  auto* n = makeNode(vm, proto, type == kElementNode ? kElementNode : type, vm.toStr(a[1]));
  if (self) {
    Value c = vm.getOwnValue(self, vm.swfVersion >= 6 ? u"__constructor__" : u"constructor");
    if (!c.isUndefined())
      n->setOwn(vm.swfVersion >= 6 ? vm.s___constructor__ : vm.s_constructor,
                vm.key(vm.swfVersion >= 6 ? vm.s___constructor__ : vm.s_constructor), c, kDontEnum);
  }
  ret = Value::object(n);
  return true;
}

Value strOrNull(Str* s) { return s ? Value::string(s) : Value::null(); }
Value nodeOrNull(XmlNodeObject* n) { return n ? Value::object(n) : Value::null(); }

XmlNodeObject* sibling(XmlNodeObject* n, int delta) {
  if (!n->parent) return nullptr;
  auto& c = n->parent->children;
  auto it = std::find(c.begin(), c.end(), n);
  if (it == c.end()) return nullptr;
  long i = static_cast<long>(it - c.begin()) + delta;
  return i >= 0 && i < static_cast<long>(c.size()) ? c[i] : nullptr;
}

bool getNodeType(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = Value::number(n->type);
  return true;
}
bool getNodeName(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = strOrNull(n->name);
  return true;
}
bool setNodeName(Vm& vm, Object* self, Args a, Value&) {
  // Assigning undefined leaves the name as it was.
  if (auto* n = asNode(self); n && !a[0].isUndefined()) n->name = a[0].isNull() ? nullptr : vm.toStr(a[0]);
  return true;
}
bool getNodeValue(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = strOrNull(n->value);
  return true;
}
bool setNodeValue(Vm& vm, Object* self, Args a, Value&) {
  if (auto* n = asNode(self)) n->value = a[0].isNullish() ? nullptr : vm.toStr(a[0]);
  return true;
}
bool getAttributes(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = Value::object(n->attributes);
  return true;
}
bool setAttributes(Vm&, Object* self, Args a, Value&) {
  if (auto* n = asNode(self); n && a[0].isObject()) n->attributes = a[0].o;
  return true;
}
bool getChildNodes(Vm& vm, Object* self, Args, Value& ret) {
  auto* n = asNode(self);
  if (!n) return true;
  if (!n->childArray) {
    n->childArray = static_cast<ArrayObject*>(vm.newArray());
    syncChildArray(vm, n);
  }
  ret = Value::object(n->childArray);
  return true;
}
bool getParentNode(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = nodeOrNull(n->parent);
  return true;
}
bool getFirstChild(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = nodeOrNull(n->children.empty() ? nullptr : n->children.front());
  return true;
}
bool getLastChild(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = nodeOrNull(n->children.empty() ? nullptr : n->children.back());
  return true;
}
bool getNextSibling(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = nodeOrNull(sibling(n, 1));
  return true;
}
bool getPreviousSibling(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = nodeOrNull(sibling(n, -1));
  return true;
}

// Prefix and local name split an element name at its first colon.
bool getPrefix(Vm& vm, Object* self, Args, Value& ret) {
  auto* n = asNode(self);
  if (!n) return true;
  if (!n->name) { ret = Value::null(); return true; }
  size_t c = n->name->text.find(u':');
  ret = vm.strValue(c == std::u16string::npos ? u"" : n->name->text.substr(0, c));
  return true;
}
bool getLocalName(Vm& vm, Object* self, Args, Value& ret) {
  auto* n = asNode(self);
  if (!n) return true;
  if (!n->name) { ret = Value::null(); return true; }
  size_t c = n->name->text.find(u':');
  ret = c == std::u16string::npos ? Value::string(n->name) : vm.strValue(n->name->text.substr(c + 1));
  return true;
}

// Namespace declared for a prefix ("" for the default) on the node or its ancestors.
bool lookupNamespace(Vm& vm, XmlNodeObject* n, const std::u16string& prefix, Value& out) {
  std::u16string attr = prefix.empty() ? u"xmlns" : u"xmlns:" + prefix;
  for (size_t d = 0; n && d < 100000; n = n->parent, ++d) {
    if (!n->attributes) continue;
    Value v = vm.getOwnValue(n->attributes, attr);
    if (!v.isUndefined()) { out = v; return true; }
  }
  return false;
}

bool getNamespaceURI(Vm& vm, Object* self, Args, Value& ret) {
  auto* n = asNode(self);
  if (!n) return true;
  if (!n->name) { ret = Value::null(); return true; }
  size_t c = n->name->text.find(u':');
  std::u16string prefix = c == std::u16string::npos ? u"" : n->name->text.substr(0, c);
  if (!lookupNamespace(vm, n, prefix, ret)) ret = vm.strValue(u"");
  return true;
}

bool getNamespaceForPrefix(Vm& vm, Object* self, Args a, Value& ret) {
  auto* n = asNode(self);
  if (!n) return true;
  if (!lookupNamespace(vm, n, a.size() ? vm.toText(a[0]) : u"", ret)) ret = Value::null();
  return true;
}

bool getPrefixForNamespace(Vm& vm, Object* self, Args a, Value& ret) {
  auto* n = asNode(self);
  if (!n || a.size() == 0) return true;
  std::u16string uri = vm.toText(a[0]);
  for (size_t d = 0; n && d < 100000; n = n->parent, ++d) {
    if (!n->attributes) continue;
    for (auto& p : n->attributes->props.entries()) {
      if (!p.alive || !p.value.isString() || p.value.s->text != uri) continue;
      const std::u16string& k = p.name->text;
      if (k == u"xmlns") { ret = vm.strValue(u""); return true; }
      if (k.rfind(u"xmlns:", 0) == 0) { ret = vm.strValue(k.substr(6)); return true; }
    }
  }
  ret = Value::null();
  return true;
}

bool appendChild(Vm& vm, Object* self, Args a, Value&) {
  auto* n = asNode(self);
  auto* c = asNode(a[0]);
  if (n && c) insertChild(vm, n, c, nullptr);
  return true;
}

bool insertBefore(Vm& vm, Object* self, Args a, Value&) {
  auto* n = asNode(self);
  auto* c = asNode(a[0]);
  auto* before = asNode(a[1]);
  if (n && c && before) insertChild(vm, n, c, before);
  return true;
}

bool removeNode(Vm& vm, Object* self, Args, Value&) {
  if (auto* n = asNode(self)) detach(vm, n);
  return true;
}

bool hasChildNodes(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self)) ret = Value::boolean(!n->children.empty());
  return true;
}

XmlNodeObject* cloneTree(Vm& vm, XmlNodeObject* n, bool deep, size_t depth) {
  auto* c = makeNode(vm, n->proto, n->type, nullptr);
  c->name = n->name;
  c->value = n->value;
  if (n->attributes)
    for (auto& p : n->attributes->props.entries())
      if (p.alive) c->attributes->setOwn(p.name, p.key, p.value, p.flags);
  if (deep && depth < kMaxDepth * 4)
    for (auto* k : n->children) insertChild(vm, c, cloneTree(vm, k, true, depth + 1), nullptr);
  return c;
}

bool cloneNode(Vm& vm, Object* self, Args a, Value& ret) {
  if (auto* n = asNode(self)) ret = Value::object(cloneTree(vm, n, vm.toBoolean(a[0]), 0));
  return true;
}

bool nodeToString(Vm& vm, Object* self, Args, Value& ret) {
  auto* n = asNode(self);
  if (!n) { ret = vm.atomValue(u"[object Object]"); return true; }
  std::u16string out;
  writeNode(vm, n, out, 0);
  ret = vm.strValue(std::move(out));
  return true;
}

// ---- XML ----

bool xmlCtor(Vm& vm, Object* self, Args a, Value& ret) {
  Object* proto = self && self->proto ? self->proto : vm.xmlProto;
  auto* doc = makeNode(vm, proto, kElementNode, nullptr);
  if (self) {
    Str* ck = vm.swfVersion >= 6 ? vm.s___constructor__ : vm.s_constructor;
    Value c = vm.getOwnValue(self, ck->text);
    if (!c.isUndefined()) doc->setOwn(ck, vm.key(ck), c, kDontEnum);
  }
  if (vm.swfVersion >= 8) doc->idMap = vm.newObject();
  ret = Value::object(doc);
  if (a.size() > 0 && !a[0].isNullish()) parseInto(vm, doc, vm.toText(a[0]));
  return !vm.throwing;
}

bool createElement(Vm& vm, Object*, Args a, Value& ret) {
  ret = Value::object(makeNode(vm, nullptr, kElementNode, vm.toStr(a[0])));
  return true;
}

bool createTextNode(Vm& vm, Object*, Args a, Value& ret) {
  ret = Value::object(makeNode(vm, nullptr, kTextNode, vm.toStr(a[0])));
  return true;
}

bool parseXML(Vm& vm, Object* self, Args a, Value&) {
  if (auto* n = asNode(self)) parseInto(vm, n, vm.toText(a[0]));
  return !vm.throwing;
}

bool getXmlDecl(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self); n && n->xmlDecl) ret = Value::string(n->xmlDecl);
  return true;
}
bool setXmlDecl(Vm& vm, Object* self, Args a, Value&) {
  if (auto* n = asNode(self)) n->xmlDecl = a[0].isUndefined() ? nullptr : vm.toStr(a[0]);
  return true;
}
bool getDocTypeDecl(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self); n && n->docTypeDecl) ret = Value::string(n->docTypeDecl);
  return true;
}
bool setDocTypeDecl(Vm& vm, Object* self, Args a, Value&) {
  if (auto* n = asNode(self)) n->docTypeDecl = a[0].isUndefined() ? nullptr : vm.toStr(a[0]);
  return true;
}
bool getIdMap(Vm&, Object* self, Args, Value& ret) {
  if (auto* n = asNode(self); n && n->idMap) ret = Value::object(n->idMap);
  return true;
}
bool setIdMap(Vm&, Object* self, Args a, Value&) {
  if (auto* n = asNode(self)) n->idMap = a[0].asObject();
  return true;
}

bool noop(Vm&, Object*, Args, Value&) { return true; }
bool returnsFalse(Vm&, Object*, Args, Value& ret) { ret = Value::boolean(false); return true; }

// The default onData: text arrives (or the load failed), the document is parsed, onLoad runs.
bool onData(Vm& vm, Object* self, Args a, Value&) {
  if (!self) return true;
  Value ignored;
  if (a[0].isUndefined()) {
    vm.setMember(self, vm.atom(u"loaded"), Value::boolean(false));
    Value f = Value::boolean(false);
    return vm.callMethod(self, vm.atom(u"onLoad"), Args{&f, 1}, ignored);
  }
  if (auto* n = asNode(self)) parseInto(vm, n, vm.toText(a[0]));
  if (vm.throwing) return false;
  vm.setMember(self, vm.atom(u"loaded"), Value::boolean(true));
  Value t = Value::boolean(true);
  return vm.callMethod(self, vm.atom(u"onLoad"), Args{&t, 1}, ignored);
}

}  // namespace

void installXmlBuiltins(Vm& vm) {
  Object* nodeProto = vm.newObject();
  vm.xmlNodeProto = nodeProto;
  FunctionObject* nodeCtorFn = vm.newNative(nodeCtor, nodeProto);
  constexpr uint16_t kAcc = kDontEnum | kDontDelete;
  vm.defineAccessor(nodeProto, u"nodeType", getNodeType, nullptr, kAcc);
  vm.defineAccessor(nodeProto, u"nodeName", getNodeName, setNodeName, kAcc);
  vm.defineAccessor(nodeProto, u"nodeValue", getNodeValue, setNodeValue, kAcc);
  vm.defineAccessor(nodeProto, u"attributes", getAttributes, setAttributes, kAcc);
  vm.defineAccessor(nodeProto, u"childNodes", getChildNodes, nullptr, kAcc);
  vm.defineAccessor(nodeProto, u"parentNode", getParentNode, nullptr, kAcc);
  vm.defineAccessor(nodeProto, u"firstChild", getFirstChild, nullptr, kAcc);
  vm.defineAccessor(nodeProto, u"lastChild", getLastChild, nullptr, kAcc);
  vm.defineAccessor(nodeProto, u"nextSibling", getNextSibling, nullptr, kAcc);
  vm.defineAccessor(nodeProto, u"previousSibling", getPreviousSibling, nullptr, kAcc);
  vm.defineAccessor(nodeProto, u"prefix", getPrefix, nullptr, kAcc | kVersion8);
  vm.defineAccessor(nodeProto, u"localName", getLocalName, nullptr, kAcc | kVersion8);
  vm.defineAccessor(nodeProto, u"namespaceURI", getNamespaceURI, nullptr, kAcc | kVersion8);
  vm.defineMethod(nodeProto, u"appendChild", appendChild);
  vm.defineMethod(nodeProto, u"insertBefore", insertBefore);
  vm.defineMethod(nodeProto, u"removeNode", removeNode);
  vm.defineMethod(nodeProto, u"cloneNode", cloneNode);
  vm.defineMethod(nodeProto, u"hasChildNodes", hasChildNodes);
  vm.defineMethod(nodeProto, u"toString", nodeToString);
  vm.defineMethod(nodeProto, u"getNamespaceForPrefix", getNamespaceForPrefix, kDontEnum | kDontDelete | kVersion8);
  vm.defineMethod(nodeProto, u"getPrefixForNamespace", getPrefixForNamespace, kDontEnum | kDontDelete | kVersion8);
  vm.defineValue(vm.global, u"XMLNode", Value::object(nodeCtorFn), kDontEnum);

  Object* proto = vm.newObject(nodeProto);
  vm.xmlProto = proto;
  FunctionObject* ctor = vm.newNative(xmlCtor, proto);
  vm.defineMethod(proto, u"createElement", createElement);
  vm.defineMethod(proto, u"createTextNode", createTextNode);
  vm.defineMethod(proto, u"parseXML", parseXML);
  vm.defineMethod(proto, u"load", loadMethod);
  vm.defineMethod(proto, u"send", returnsFalse);
  vm.defineMethod(proto, u"sendAndLoad", sendAndLoadMethod);
  vm.defineMethod(proto, u"addRequestHeader", noop);
  vm.defineMethod(proto, u"getBytesLoaded", bytesLoadedMethod);
  vm.defineMethod(proto, u"getBytesTotal", bytesTotalMethod);
  vm.defineMethod(proto, u"onLoad", noop);
  vm.defineMethod(proto, u"onData", onData);
  vm.defineAccessor(proto, u"xmlDecl", getXmlDecl, setXmlDecl, kAcc);
  vm.defineAccessor(proto, u"docTypeDecl", getDocTypeDecl, setDocTypeDecl, kAcc);
  vm.defineAccessor(proto, u"idMap", getIdMap, setIdMap, kAcc | kVersion8);
  vm.defineValue(proto, u"ignoreWhite", Value::boolean(false), kDontEnum);
  vm.defineValue(proto, u"contentType", vm.atomValue(u"application/x-www-form-urlencoded"), kDontEnum);
  vm.defineValue(vm.global, u"XML", Value::object(ctor), kDontEnum);
}

}  // namespace nlx::avm1
