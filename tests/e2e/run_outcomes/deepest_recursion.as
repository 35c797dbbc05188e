#scriptlimits recursion=65535 timeout=60
function down(n) { return down(n + 1) + 1; }
trace("before");
down(0);
