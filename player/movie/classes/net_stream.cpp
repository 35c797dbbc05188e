// NetStream: there is no streaming server to play from, so the playback methods change nothing.
#include "class_installers.h"
#include "inert_class.h"

namespace nlx::movie {

using avm1::Vm;

void installNetStream(Vm& vm) {
  inertClass(vm, u"NetStream",
             {u"play", u"pause", u"seek", u"close", u"setBufferTime", u"attachAudio", u"attachVideo", u"publish",
              u"receiveAudio", u"receiveVideo", u"send"});
}

}  // namespace nlx::movie
