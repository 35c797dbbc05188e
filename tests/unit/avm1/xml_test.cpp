// XML documents built through the script-facing API: parser status codes and the tree
// the player keeps after an error, serialization, and edits that would form cycles.
#include <gtest/gtest.h>

#include <cmath>

#include "avm1/text.h"
#include "avm1/vm.h"

namespace nlx::avm1 {
namespace {

struct Doc {
  Vm vm{8};
  Value doc;

  explicit Doc(const std::u16string& text, bool ignoreWhite = false) {
    Value ctor = vm.getOwnValue(vm.global, u"XML");
    EXPECT_TRUE(vm.construct(ctor, {}, doc));
    if (ignoreWhite) vm.setMember(doc.o, vm.atom(u"ignoreWhite"), Value::boolean(true));
    Value s = vm.strValue(text), ignored;
    EXPECT_TRUE(vm.callMethod(doc.o, vm.atom(u"parseXML"), Args{&s, 1}, ignored));
  }
  std::string text(const Value& v) { return utf16ToUtf8(vm.toText(v)); }
  std::string str() {
    Value r;
    vm.callMethod(doc.o, vm.atom(u"toString"), {}, r);
    return text(r);
  }
  double status() {
    Value v;
    vm.getMember(doc.o, vm.atom(u"status"), v);
    return vm.toNumber(v);
  }
  Value get(const Value& o, const char16_t* name) {
    Value v;
    vm.getMember(o.o, vm.atom(name), v);
    return v;
  }
};

TEST(Xml, ParsesWithStatusCodesAndKeepsWhatWasRead) {
  struct {
    const char16_t* in;
    bool ignoreWhite;
    int status;
    const char* out;
  } cases[] = {
      {u"<a x=\"1\" y='2'>t</a>", false, 0, "<a x=\"1\" y=\"2\">t</a>"},
      {u"<a/><b></b>", false, 0, "<a /><b />"},
      {u"<a> <b/> </a>", true, 0, "<a><b /></a>"},
      {u"<a> <b/> </a>", false, 0, "<a> <b /> </a>"},
      {u"<a><![CDATA[<x>&]]></a>", false, 0, "<a>&lt;x&gt;&amp;</a>"},
      {u"<a><!-- c --></a>", false, 0, "<a />"},
      {u"t &amp; &lt; &#65;&#x42; &bogus;", false, 0, "t &amp; &lt; AB &amp;bogus;"},
      {u"<a><b></a>", false, -9, "<a><b /></a>"},
      {u"<a>", false, -9, "<a />"},
      {u"</a>", false, -10, ""},
      {u"<a x=\"1></a>", false, -8, ""},
      {u"<a x></a>", false, -6, ""},
      {u"<a><!-- open", false, -5, "<a />"},
      {u"<a><![CDATA[open", false, -2, "<a />"},
      {u"<?xml open", false, -3, ""},
      {u"<!DOCTYPE open", false, -4, ""},
  };
  for (auto& c : cases) {
    Doc d(c.in, c.ignoreWhite);
    EXPECT_EQ(d.status(), c.status) << utf16ToUtf8(c.in);
    EXPECT_EQ(d.str(), c.out) << utf16ToUtf8(c.in);
  }
}

TEST(Xml, DeclarationsAreKeptApartFromTheTree) {
  Doc d(u"<?xml version=\"1.0\"?><!DOCTYPE d [<!ELEMENT d ANY>]><d/>");
  EXPECT_EQ(d.text(d.get(d.doc, u"xmlDecl")), "<?xml version=\"1.0\"?>");
  EXPECT_EQ(d.text(d.get(d.doc, u"docTypeDecl")), "<!DOCTYPE d [<!ELEMENT d ANY>]>");
  EXPECT_EQ(d.str(), "<d />");
}

TEST(Xml, RefusesToMakeANodeItsOwnDescendant) {
  Doc d(u"<a><b/></a>");
  Value a = d.get(d.doc, u"firstChild");
  Value b = d.get(a, u"firstChild");
  Value ignored;
  EXPECT_TRUE(d.vm.callMethod(b.o, d.vm.atom(u"appendChild"), Args{&a, 1}, ignored));
  EXPECT_TRUE(d.vm.callMethod(a.o, d.vm.atom(u"appendChild"), Args{&a, 1}, ignored));
  EXPECT_EQ(d.str(), "<a><b /></a>");
  // Moving a node to another parent takes it out of the old one.
  EXPECT_TRUE(d.vm.callMethod(d.doc.o, d.vm.atom(u"appendChild"), Args{&b, 1}, ignored));
  EXPECT_EQ(d.str(), "<a /><b />");
  EXPECT_TRUE(d.vm.strictEquals(d.get(b, u"parentNode"), d.doc));
  EXPECT_EQ(d.vm.toNumber(d.get(d.get(d.doc, u"childNodes"), u"length")), 2);
}

TEST(Xml, DeepDocumentsStopInsteadOfOverflowing) {
  std::u16string deep;
  for (int i = 0; i < 100000; ++i) deep += u"<a>";
  Doc d(deep);
  EXPECT_NE(d.status(), 0);
  EXPECT_FALSE(d.str().empty());
}

struct Files : Host {
  bool readResource(const std::u16string& url, std::vector<uint8_t>& bytes) override {
    if (url != u"data.xml") return false;
    std::string text = "\xEF\xBB\xBF<a>\xC3\xA9</a>";
    bytes.assign(text.begin(), text.end());
    return true;
  }
};

TEST(Xml, LoadDeliversTheTextOnTheNextTimerRound) {
  Files files;
  Vm vm(8, &files);
  Value ctor = vm.getOwnValue(vm.global, u"XML");
  struct {
    const char16_t* url;
    bool loaded;
    const char* text;
    double bytes;
  } cases[] = {{u"data.xml", true, "<a>\xC3\xA9</a>", 12}, {u"missing.xml", false, "", NAN}};
  for (auto& c : cases) {
    Value doc, url = vm.strValue(c.url), ok, r;
    ASSERT_TRUE(vm.construct(ctor, {}, doc));
    ASSERT_TRUE(vm.callMethod(doc.o, vm.atom(u"load"), Args{&url, 1}, ok));
    EXPECT_TRUE(vm.toBoolean(ok));
    EXPECT_TRUE(vm.getOwnValue(doc.o, u"loaded").isBoolean());
    EXPECT_FALSE(vm.toBoolean(vm.getOwnValue(doc.o, u"loaded")));  // nothing before the round
    vm.runTimers(vm.nowMs + 10);
    EXPECT_EQ(vm.toBoolean(vm.getOwnValue(doc.o, u"loaded")), c.loaded);
    vm.callMethod(doc.o, vm.atom(u"toString"), {}, r);
    EXPECT_EQ(utf16ToUtf8(vm.toText(r)), c.text);
    vm.callMethod(doc.o, vm.atom(u"getBytesTotal"), {}, r);
    if (std::isnan(c.bytes)) EXPECT_TRUE(r.isUndefined());
    else EXPECT_EQ(vm.toNumber(r), c.bytes);
  }
}

}  // namespace
}  // namespace nlx::avm1
