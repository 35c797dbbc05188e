// try, catch, finally and throw (SWF 7 and later).
try {
  throw "plain";
} catch (e) {
  trace("caught " + e);
}
function risky(n) {
  if (n > 2) throw {code: n};
  return n;
}
try {
  trace(risky(1));
  trace(risky(5));
  trace("not reached");
} catch (err) {
  trace("code " + err.code);
} finally {
  trace("finally");
}
try {
  try {
    throw 1;
  } finally {
    trace("inner finally");
  }
} catch (x) {
  trace("outer caught " + x);
}
function rethrow() {
  try { throw "first"; } catch (e) { throw e + " again"; }
}
try { rethrow(); } catch (e) { trace(e); }
var e = new Error("boom");
try { throw e; } catch (caught) { trace(caught.message); }
