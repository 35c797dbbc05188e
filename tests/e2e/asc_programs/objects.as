// Objects and arrays: literals, members, delete, in, enumeration and prototypes.
var o = {a: 1, b: "two", c: [1, 2, 3]};
trace(o.a + " " + o["b"] + " " + o.c[2]);
o.d = true;
trace(o.d);
delete o.a;
trace(o.a);
trace("b" in o);
trace("a" in o);
var keys = [];
for (var k in o) keys.push(k);
keys.sort();
trace(keys.join(","));
var arr = [5, 3, 8];
arr[5] = 1;
trace(arr.length);
trace(arr[4]);
var nested = {inner: {deep: {value: 42}}};
trace(nested.inner.deep.value);
nested.inner.deep.value = 43;
trace(nested["inner"]["deep"].value);
function Animal(name) { this.name = name; }
Animal.prototype.speak = function () { return this.name + " makes a sound"; };
function Dog(name) { this.name = name; }
Dog.prototype = new Animal();
Dog.prototype.speak = function () { return this.name + " barks"; };
var d = new Dog("Rex");
trace(d.speak());
trace(d instanceof Animal);
trace(d instanceof Dog);
var a = new Animal("Cat");
trace(a.speak());
var empty = {};
trace(empty.missing);
var holder = {value: undefined};
trace("value" in holder);
