// Where SWF versions differ: undefined as text, and names compared without case up to SWF 6.
var nothing;
trace("[" + nothing + "]");
var Mixed = "case";
trace(mixed);
