// The syntax tree of ActionScript 1/2 programs as the parser builds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace nlx::asc {

struct Node;
using NodePtr = std::unique_ptr<Node>;

enum class NodeKind {
  // Expressions
  Number,   // number
  String,   // text
  Boolean,  // number != 0
  Null,
  Undefined,
  This,
  Super,          // bare `super`, as in super(...) or super.m(...)
  Identifier,     // text
  ArrayLiteral,   // list (nullptr for elisions)
  ObjectLiteral,  // list of Property
  Property,       // text = key, a = value
  Function,       // function: see FunctionNode
  Member,         // a.text
  Index,          // a[b]
  Call,           // a(list)
  New,            // new a(list)
  Unary,          // text = operator ("!", "-", "+", "~", "typeof", "void", "delete"), a
  Update,         // text = "++"/"--", number = 1 for prefix, a = target
  Binary,         // text = operator, a, b
  Logical,        // text = "&&"/"||", a, b
  Conditional,    // a ? b : c
  Assign,         // text = "=" or compound operator like "+=", a = target, b = value
  Sequence,       // list
  // Statements
  Var,            // list of VarDeclarator
  VarDeclarator,  // text = name, a = initializer or null
  FunctionDecl,   // function
  ExprStatement,  // a
  Block,          // list
  Empty,
  If,          // a cond, b then, c else
  While,       // a cond, b body
  DoWhile,     // a body, b cond
  For,         // a init (Var or expression or null), b cond, c update, d body
  ForIn,       // a target (Var with one declarator, or expression), b object, c body
  Switch,      // a discriminant, list of Case
  Case,        // a test (null for default), list body
  Break,       // text label
  Continue,    // text label
  Return,      // a value or null
  Throw,       // a
  Try,         // a block, list catches (Catch), c finally block or null
  Catch,       // text name, b = type name identifier or null, a = block
  With,        // a object, b body
  TellTarget,  // a target path, b body
  Labelled,    // text label, a statement
  Class,       // klass
  Directive,   // text: the directive line
};

struct FunctionNode;
struct ClassNode;

struct Node {
  NodeKind kind;
  SourceLocation where;
  std::string text;
  double number = 0;
  NodePtr a, b, c, d;
  std::vector<NodePtr> list;
  std::shared_ptr<FunctionNode> function;
  std::shared_ptr<ClassNode> klass;

  Node(NodeKind k, SourceLocation w) : kind(k), where(std::move(w)) {}
  // Frees the subtree without recursion: a long operator chain is a tree deeper than the stack.
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
};

struct FunctionNode {
  std::string name;  // empty for anonymous function expressions
  std::vector<std::string> parameters;
  std::vector<NodePtr> body;
  SourceLocation where;
  bool isExpression = false;
};

struct ClassMember {
  enum class Kind { Variable, Method, Getter, Setter } kind = Kind::Variable;
  bool isStatic = false;
  std::string name;
  NodePtr initializer;                     // variables
  std::shared_ptr<FunctionNode> function;  // methods and accessors
  SourceLocation where;
};

struct ClassNode {
  std::string name;       // possibly dotted
  std::string superName;  // possibly dotted, empty when none
  std::vector<std::string> interfaces;
  bool isInterface = false;
  std::shared_ptr<FunctionNode> constructor;  // null when the class declares none
  std::vector<ClassMember> members;
  SourceLocation where;
};

}  // namespace nlx::asc
