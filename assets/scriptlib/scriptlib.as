// The script library movie the runtime plays before every form movie of SWF 8 and below.
// It asks the runtime for its API and forms, builds `_global.nlx`, then loads the form's
// own movie into level 0 in its place. The runtime patches the form id into the file
// (the six characters of nlx.formid), so the file stays uncompressed and the marker
// occurs once.
#movie version=8 width=550 height=400 fps=12
#scriptlimits recursion=2000 timeout=65535
#fileattributes
#background #FFFFFF

if (_global.nlx == undefined) {
#include "nlx_core.as"

  // First frame: the handshake, then the form's movie, ~diz<id + 1>.dat in this folder.
  this.onEnterFrame = function () {
    if (_global.nlx.__OS != "Win") {
      delete this.onEnterFrame;
      return;
    }
    var nlx = _global.nlx;
    if (nlx.hasOwnProperty("__init")) nlx.__init();
    delete this.onEnterFrame;
    var folder = nlx.__tempPath.substr(0, nlx.__tempPath.lastIndexOf("\\") + 1);
    loadMovieNum(folder + "~diz" + (parseInt(nlx.formid, 10) + 1) + ".dat", 0);
  };
}

#shape stage rect width=1 height=1 fill=#FFFFFF
#place stage depth=1
