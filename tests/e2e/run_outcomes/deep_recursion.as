#scriptlimits recursion=20 timeout=15
function down(n) { return down(n + 1); }
trace("before");
down(0);
trace("not reached");
