// Where names live: closures over loop variables and parameters, nested declarations,
// hoisting, shadowing, with and eval.
function counterPair() {
  var n = 0;
  function inc() { n++; return n; }
  function get() { return n; }
  return [inc, get];
}
var pair = counterPair();
pair[0](); pair[0]();
trace(pair[1]());
function hoisted() {
  trace(typeof later);
  var result = later(2);
  function later(x) { return x * 10; }
  return result;
}
trace(hoisted());
function beforeDeclaration() {
  trace(v);
  var v = 5;
  return v;
}
trace(beforeDeclaration());
var shadow = "global";
function shadows() {
  var shadow = "local";
  return shadow;
}
trace(shadows() + " " + shadow);
function recursive(n) {
  function down(k) { return k == 0 ? "done" : down(k - 1); }
  return down(n);
}
trace(recursive(4));
function captureParameter(p) {
  return function () { return p + 1; };
}
trace(captureParameter(41)());
var o = {a: 1, b: 2};
with (o) {
  trace(a + b);
  a = 10;
}
trace(o.a);
function usesWith(obj) {
  var local = "L";
  with (obj) { return local + a; }
}
trace(usesWith(o));
var dynamicName = "b";
trace(eval("o")[dynamicName]);
set("made" + 1, "by set");
trace(made1);
function evalsLocal() {
  var secret = 7;
  return eval("secret");
}
trace(evalsLocal());
function thisOf() { return this; }
var holder = {f: thisOf};
trace(holder.f() == holder);
function argumentsAlias(a, b) {
  return arguments.length + ":" + a + b;
}
trace(argumentsAlias("x", "y", "z"));
