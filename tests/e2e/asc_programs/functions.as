// Functions: recursion, closures, arguments, nesting and this.
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
trace(fib(15));
function makeCounter() {
  var count = 0;
  return function () { count++; return count; };
}
var c1 = makeCounter();
var c2 = makeCounter();
c1(); c1();
trace(c1() + " " + c2());
function sum() {
  var total = 0;
  for (var i = 0; i < arguments.length; i++) total += arguments[i];
  return total;
}
trace(sum(1, 2, 3, 4));
function outer(a) {
  function inner(b) { return a * b; }
  return inner(a + 1);
}
trace(outer(4));
var obj = {name: "box", describe: function () { return "I am " + this.name; }};
trace(obj.describe());
function Shape(w) { this.w = w; }
Shape.prototype.area = function () { return this.w * this.w; };
var s = new Shape(3);
trace(s.area());
trace(s instanceof Shape);
var adders = [];
for (var i = 0; i < 3; i++) {
  adders.push((function (k) { return function (x) { return x + k; }; })(i));
}
trace(adders[0](10) + " " + adders[2](10));
function early(flag) {
  if (flag) return "early";
  return "late";
}
trace(early(true) + " " + early(false));
function noReturn() {}
trace(noReturn() === undefined);
var f = function (n) { return n <= 1 ? 1 : n * arguments.callee(n - 1); };
trace(f(6));
