// Branches and loops, labelled jumps and switch fall-through.
var out = "";
for (var i = 0; i < 5; i++) {
  if (i == 1) continue;
  if (i == 4) break;
  out += i;
}
trace(out);
var j = 3;
while (j > 0) j--;
trace(j);
var k = 0;
do { k += 2; } while (k < 7);
trace(k);
var pairs = "";
outer: for (var a = 0; a < 3; a++) {
  for (var b = 0; b < 3; b++) {
    if (b == 2) continue outer;
    if (a == 2) break outer;
    pairs += a + "" + b + " ";
  }
}
trace(pairs);
function grade(score) {
  var r = "";
  switch (score) {
    case 1: r += "one ";
    case 2: r += "two "; break;
    default: r += "other ";
    case 3: r += "three ";
  }
  return r;
}
trace(grade(1));
trace(grade(2));
trace(grade(3));
trace(grade(9));
trace(grade("1"));
block: {
  trace("in block");
  break block;
  trace("not reached");
}
var x = 0;
if (x) trace("yes"); else if (x === 0) trace("zero"); else trace("no");
var count = 0;
for (;;) { if (++count >= 3) break; }
trace(count);
