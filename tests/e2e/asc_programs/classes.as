// ActionScript 2 classes compiled to prototypes.
class Vehicle {
  var wheels:Number = 4;
  var name:String;
  static var made:Number = 0;
  function Vehicle(name:String) {
    this.name = name;
    Vehicle.made++;
  }
  function describe():String { return name + " has " + wheels + " wheels"; }
  static function count():Number { return made; }
  function get label():String { return "[" + name + "]"; }
  function set label(v:String):Void { name = v; }
}
class Bike extends Vehicle {
  function Bike(name:String) {
    super(name);
    wheels = 2;
  }
  function describe():String { return "bike: " + super.describe(); }
}
var car = new Vehicle("car");
var bike = new Bike("bmx");
trace(car.describe());
trace(bike.describe());
trace(Vehicle.count());
trace(bike instanceof Vehicle);
trace(bike.label);
bike.label = "road";
trace(bike.name);
var keys = [];
for (var k in bike) keys.push(k);
keys.sort();
trace(keys.join(","));
