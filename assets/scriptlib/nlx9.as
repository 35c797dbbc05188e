// The nlx library for movies of SWF 9 and above. Include it at the start of the first
// frame's script (`#include "nlx9.as"`): it asks the runtime for its API and forms,
// builds `_global.nlx`, registers the callback through which the runtime reaches the
// movie, and announces the movie with nlx.flash9ready.
//
// The runtime does not patch these movies, so the form id comes from the FlashVar
// `nlxformid` when the movie has one, and is 000000 (the main form) otherwise.
if (_global.nlx == undefined) {
#include "nlx_core.as"

  (function () {
    var nlx = _global.nlx;
    var given = _level0.nlxformid;
    nlx.formid = given != undefined && given != "" ? String(given) : "000000";
    nlx.__init();
    flash.external.ExternalInterface.addCallback("NLXAS3EVENTCALLBACK", null, function (text) {
      nlx.__callFunction = text;
    });
    nlx.flash9ready(nlx.formid, nlx.SYNC);
  })();
}
