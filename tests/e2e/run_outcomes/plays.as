trace("one");
trace("two");
