// ExternalInterface._callCommand(name, formid, args, reader): the script library's
// synchronous command done in one native call. The library's own script does the same
// steps — quote the arguments, call the host, read the answer — and falls back to them
// on a player without this helper; here they cost one call instead of a dozen script
// operations and string copies per command.
//
// The arguments go out as the library writes them: each in double quotes, joined by ",",
// after the block mark; a text has `,` `"` `&` replaced by @co@ @dq@ @amp@, anything else
// goes out as its text. An answer that is one quoted text without escapes is returned
// as that text (@q@ read back as `"`); any other answer is handed to `reader`, the
// library's full reader, and its result returned.
#include "avm1/text.h"
#include "class_installers.h"
#include "external_call.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Value;
using avm1::Vm;

namespace {

void appendQuotedArgument(std::u16string& out, std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u',') out += u"@co@";
    else if (c == u'"') out += u"@dq@";
    else if (c == u'&') out += u"@amp@";
    else out.push_back(c);
  }
}

// The block of quoted arguments from an array-like (the caller's `arguments`).
Completion quoteArguments(Vm& vm, const Value& list, std::u16string& block) {
  Value len;
  NLX_TRY(vm.getMemberOf(list, vm.s_length, len));
  const double count = vm.toNumber(len);
  if (!(count >= 1)) return Completion::Normal;
  block = u"<{fern}>";
  for (double i = 0; i < count; i += 1) {
    Value item;
    NLX_TRY(vm.getMemberOf(list, vm.atom(avm1::numberToText(i)), item));
    block += i == 0 ? u"\"" : u"\",\"";
    if (item.isString()) appendQuotedArgument(block, item.s->text.get());
    else block += vm.toText(item);
  }
  block += u'"';
  return Completion::Normal;
}

// The common answer: one quoted text, no other quote and no backslash in it.
bool readPlainText(std::u16string_view s, std::u16string& out) {
  if (s.size() < 2 || s.front() != u'"' || s.find(u'"', 1) != s.size() - 1 || s.find(u'\\') != s.npos) return false;
  const std::u16string_view inner = s.substr(1, s.size() - 2);
  out.clear();
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner.compare(i, 3, u"@q@") == 0) {
      out.push_back(u'"');
      i += 2;
    } else {
      out.push_back(inner[i]);
    }
  }
  return true;
}

Completion callCommand(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  std::u16string block;
  NLX_TRY(quoteArguments(vm, a[2], block));
  // The host may run this movie's scripts before it answers: the request's new text and
  // the answer live only here, so no collection may run meanwhile.
  struct NoCollection {
    Vm& vm;
    explicit NoCollection(Vm& v) : vm(v) { ++vm.unsafeDepth; }
    ~NoCollection() { --vm.unsafeDepth; }
  } noCollection(vm);
  const Value request[3] = {a[0], a[1], vm.strValue(std::move(block))};
  Value answer;
  NLX_TRY(externalCall(nc, Args{request, 3}, answer));
  if (answer.isString()) {
    std::u16string text;
    if (readPlainText(answer.s->text.get(), text)) {
      r = vm.strValue(std::move(text));
      return Completion::Normal;
    }
  }
  const Value reader = a[3];
  if (!reader.isObject() || !reader.o->isCallable()) {
    r = answer;
    return Completion::Normal;
  }
  return vm.call(reader, nullptr, Args{&answer, 1}, r);
}

}  // namespace

void installLibraryCommandCall(Vm& vm, avm1::Object* ei) { vm.defineMethod(ei, u"_callCommand", callCommand); }

}  // namespace nlx::movie
