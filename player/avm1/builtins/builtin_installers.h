// The installers of the virtual machine's built-in classes and global functions. The
// machine runs them once, in the order its globals are made.
#pragma once

namespace nlx::avm1 {

class Vm;

void installObjectBuiltins(Vm& vm);
void installFunctionBuiltins(Vm& vm);
void installArrayBuiltins(Vm& vm);
void installStringBuiltins(Vm& vm);
void installNumberBuiltins(Vm& vm);
// Boolean, installed by installNumberBuiltins.
void installBooleanBuiltins(Vm& vm);
void installMathBuiltins(Vm& vm);
void installDateBuiltins(Vm& vm);
void installErrorBuiltins(Vm& vm);
void installXmlBuiltins(Vm& vm);
// XMLNode, installed by installXmlBuiltins before XML.
void installXmlNodeBuiltins(Vm& vm);
void installGlobalFunctions(Vm& vm);
// LoadVars, installed with the global functions it is built on (escape, unescape).
void installLoadVarsBuiltins(Vm& vm);
void installNativeTable(Vm& vm);  // after the others: it takes their functions

}  // namespace nlx::avm1
