#scriptlimits timeout=1
trace("before");
while (true) {}
trace("not reached");
