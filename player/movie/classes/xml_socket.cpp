// XMLSocket: there is no socket policy to connect under, so connect() is refused.
#include "class_installers.h"
#include "inert_class.h"

namespace nlx::movie {

using avm1::Vm;

void installXmlSocket(Vm& vm) { inertClass(vm, u"XMLSocket", {u"send", u"close"}, {u"connect"}); }

}  // namespace nlx::movie
