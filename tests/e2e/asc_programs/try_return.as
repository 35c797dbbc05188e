// A return inside try runs the finally block, then returns the value (SWF 7 and later).
function withFinally() {
  try {
    return "from try";
  } finally {
    trace("cleanup");
  }
}
trace(withFinally());
function loopReturn() {
  for (var i = 0; i < 5; i++) {
    try {
      if (i == 2) return i;
    } finally {
      trace("leaving " + i);
    }
  }
  return -1;
}
trace(loopReturn());
