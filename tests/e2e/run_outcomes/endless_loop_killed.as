#scriptlimits timeout=600
trace("before");
while (true) {}
