/*
 * Turns a token vector into a syntax tree by recursive descent. The statement methods pick a
 * construct from its leading token, while expressions descend from comma sequences through
 * assignment, conditional, binary and unary forms to single literals and names. The methods share
 * one cursor, i_, and a nesting counter, and they decide by looking at the current token and at
 * times the next one, without backtracking. Errors leave as CompileError with a source location
 * and end the parse. After a successful parse, a separate pass measures the depth of the finished
 * tree before the caller receives it.
 */
#include "parser.h"

#include <set>

namespace nlx::asc {

namespace {

// Words that identifier() refuses as names. Words such as "get", "set", "static" and "dynamic" are
// absent because they have meaning only in certain positions; the methods that need them test for
// them with isWord().
const std::set<std::string> kReserved = {
    "break",      "case",      "catch",   "class", "continue", "default", "delete",     "do",     "else",
    "extends",    "false",     "finally", "for",   "function", "if",      "implements", "import", "in",
    "instanceof", "interface", "new",     "null",  "return",   "super",   "switch",     "this",   "throw",
    "true",       "try",       "typeof",  "var",   "void",     "while",   "with"};

// Nesting beyond these depths is refused, so neither the parser nor the code generator
// (both recursive) can run out of stack on hostile input.
constexpr int kMaxParseDepth = 400;
// Counts levels of nodes in the finished tree, whereas kMaxParseDepth counts guarded calls active
// during parsing. The two differ because a loop can build a deep tree at a constant call depth.
constexpr size_t kMaxTreeDepth = 1000;

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : t_(tokens) {}

  // Counts active calls of statement(), assignment() and unary(). One pair of parentheses costs
  // two levels, one for assignment() and one for unary(): a plain expression statement reaches
  // depth 3, so 198 nested pairs reach 399 and pass, while 199 reach 401 and fail.
  struct DepthGuard {
    Parser& p;
    explicit DepthGuard(Parser& parser) : p(parser) {
      if (++p.depth_ > kMaxParseDepth) p.fail("nesting too deep");
    }
    ~DepthGuard() { --p.depth_; }
  };

  // Directives are taken here and nowhere else; statement() rejects them, which is what confines
  // them to the top level. Passing true to statement() is likewise what permits a class, since
  // nested calls use the default of false.
  std::vector<NodePtr> program() {
    std::vector<NodePtr> out;
    while (!atEnd()) {
      if (cur().kind == TokenKind::Directive) {
        auto n = make(NodeKind::Directive);
        n->text = cur().text;
        ++i_;
        out.push_back(std::move(n));
        continue;
      }
      if (NodePtr s = statement(true)) out.push_back(std::move(s));
    }
    return out;
  }

 private:
  // The token list must finish with an End token. The cursor stops there because End matches no
  // punctuator or word, so the parsing methods fail on it instead of stepping past it.
  const Token& cur() const { return t_[i_]; }
  // Clamped to the last token, so looking ahead near the end yields End rather than reading out of
  // range.
  const Token& ahead(size_t n) const { return t_[std::min(i_ + n, t_.size() - 1)]; }
  bool atEnd() const { return cur().kind == TokenKind::End; }
  bool is(const char* p) const { return cur().kind == TokenKind::Punctuator && cur().text == p; }
  // Keywords arrive from the lexer as Identifier tokens, so this serves for reserved words and
  // contextual words alike. A string with the same text does not match because its kind differs.
  bool isWord(const char* w) const { return cur().kind == TokenKind::Identifier && cur().text == w; }
  bool accept(const char* p) {
    if (!is(p)) return false;
    ++i_;
    return true;
  }
  bool acceptWord(const char* w) {
    if (!isWord(w)) return false;
    ++i_;
    return true;
  }
  [[noreturn]] void fail(const std::string& message) const { throw CompileError(cur().where, message); }
  [[noreturn]] void unexpected() const {
    if (atEnd()) fail("unexpected end of input");
    if (cur().kind == TokenKind::Directive) fail("a # directive is allowed only at the top level");
    fail("unexpected '" + (cur().kind == TokenKind::String ? "\"" + cur().text + "\"" : cur().text) + "'");
  }
  void expect(const char* p) {
    if (!accept(p)) {
      if (atEnd()) fail(std::string("expected '") + p + "' before the end of input");
      fail(std::string("expected '") + p + "' but found '" + cur().text + "'");
    }
  }
  // Takes the location of the current token, so call it before advancing when the node should
  // point at its first token. The overload below takes a location saved earlier.
  NodePtr make(NodeKind k) { return std::make_unique<Node>(k, cur().where); }
  NodePtr make(NodeKind k, const SourceLocation& w) { return std::make_unique<Node>(k, w); }

  std::string identifier(const char* what = "a name") {
    if (cur().kind != TokenKind::Identifier || kReserved.count(cur().text))
      fail(std::string("expected ") + what + (atEnd() ? "" : " but found '" + cur().text + "'"));
    return t_[i_++].text;
  }
  // Returns the whole path as one string. A "*" ends the name at once, so "a.b.*" comes back as is
  // and nothing may follow the star.
  std::string dottedName() {
    std::string name = identifier();
    while (accept(".")) {
      if (accept("*")) return name + ".*";
      name += "." + identifier();
    }
    return name;
  }
  // `: Type` after a declaration: accepted and dropped.
  void typeAnnotation() {
    if (accept(":")) dottedName();
  }

  // Automatic semicolon insertion: a statement may end at a newline, a '}' or the end.
  void endStatement() {
    if (accept(";")) return;
    // The '}' and the newline are only looked at, not consumed: the enclosing block still needs
    // its brace, and the next statement starts at the current token.
    if (is("}") || atEnd() || cur().newlineBefore) return;
    fail("expected ';' but found '" + cur().text + "'");
  }

  // ---- statements ----

  NodePtr statement(bool topLevel = false) {
    DepthGuard guard(*this);
    if (cur().kind == TokenKind::Directive) unexpected();
    if (is("{")) return block();
    if (accept(";")) return make(NodeKind::Empty);
    if (cur().kind == TokenKind::Identifier) {
      const std::string& w = cur().text;
      if (w == "var") return varStatement();
      // Without a following name, "function" falls through to the expression path, where primary()
      // handles anonymous functions.
      if (w == "function" && ahead(1).kind == TokenKind::Identifier) return functionDeclaration();
      if (w == "if") return ifStatement();
      if (w == "while") return whileStatement();
      if (w == "do") return doStatement();
      if (w == "for") return forStatement();
      if (w == "switch") return switchStatement();
      if (w == "break" || w == "continue") return jumpStatement();
      if (w == "return") return returnStatement();
      if (w == "throw") return throwStatement();
      if (w == "try") return tryStatement();
      if (w == "with") return withStatement();
      // "tellTarget" is not reserved, so only a following "(" makes it a statement; otherwise it
      // can still be an ordinary identifier.
      if (w == "tellTarget" && ahead(1).kind == TokenKind::Punctuator && ahead(1).text == "(") {
        auto n = make(NodeKind::TellTarget);
        ++i_;
        n->a = parenthesized();
        n->b = statement();
        return n;
      }
      // An import is checked for syntax and then dropped; it leaves just an Empty node in the
      // tree.
      if (w == "import") {
        ++i_;
        dottedName();
        endStatement();
        return make(NodeKind::Empty);
      }
      if (w == "class" || w == "interface" || w == "dynamic" || w == "intrinsic") {
        if (!topLevel) fail("a class is allowed only at the top level");
        return classDeclaration();
      }
      // One token of lookahead separates a label from an expression that begins with a name:
      // "loop: while" is a label, "loop = 1" is not. Reserved words cannot be labels.
      if (ahead(1).kind == TokenKind::Punctuator && ahead(1).text == ":" && !kReserved.count(w)) {
        auto n = make(NodeKind::Labelled);
        n->text = identifier();
        expect(":");
        n->a = statement();
        return n;
      }
    }
    auto n = make(NodeKind::ExprStatement);
    n->a = expression();
    endStatement();
    return n;
  }

  NodePtr block() {
    auto n = make(NodeKind::Block);
    expect("{");
    while (!is("}")) {
      if (atEnd()) fail("expected '}' before the end of input");
      n->list.push_back(statement());
    }
    expect("}");
    return n;
  }

  // Starts on "var" and stops before any terminator, because a var statement ends by the semicolon
  // rules while a for header needs its own ";" or "in". With noIn set, an initializer leaves a
  // bare "in" unread for the for loop.
  NodePtr varDeclarations(bool noIn) {
    auto n = make(NodeKind::Var);
    ++i_;  // var
    do {
      auto d = make(NodeKind::VarDeclarator);
      d->text = identifier("a variable name");
      typeAnnotation();
      if (accept("=")) d->a = assignment(noIn);
      n->list.push_back(std::move(d));
    } while (accept(","));
    return n;
  }

  NodePtr varStatement() {
    auto n = varDeclarations(false);
    endStatement();
    return n;
  }

  // Parses from the parameter list to the closing brace, for declarations, function expressions
  // and class methods alike. The caller has already consumed the name, which may be empty. Type
  // annotations are read and discarded, so only parameter names are kept.
  std::shared_ptr<FunctionNode> functionRest(std::string name, const SourceLocation& where) {
    auto f = std::make_shared<FunctionNode>();
    f->name = std::move(name);
    f->where = where;
    expect("(");
    if (!is(")")) {
      do {
        f->parameters.push_back(identifier("a parameter name"));
        typeAnnotation();
      } while (accept(","));
    }
    expect(")");
    typeAnnotation();
    expect("{");
    while (!is("}")) {
      if (atEnd()) fail("expected '}' before the end of input");
      f->body.push_back(statement());
    }
    expect("}");
    return f;
  }

  NodePtr functionDeclaration() {
    auto n = make(NodeKind::FunctionDecl);
    ++i_;
    std::string name = identifier("a function name");
    n->function = functionRest(name, n->where);
    return n;
  }

  NodePtr parenthesized() {
    expect("(");
    NodePtr e = expression();
    expect(")");
    return e;
  }

  NodePtr ifStatement() {
    auto n = make(NodeKind::If);
    ++i_;
    n->a = parenthesized();
    n->b = statement();
    // The innermost open "if" looks for "else" first, so in "if (a) if (b) x; else y;" the else
    // belongs to "if (b)".
    if (acceptWord("else")) n->c = statement();
    return n;
  }

  NodePtr whileStatement() {
    auto n = make(NodeKind::While);
    ++i_;
    n->a = parenthesized();
    n->b = statement();
    return n;
  }

  NodePtr doStatement() {
    auto n = make(NodeKind::DoWhile);
    ++i_;
    n->a = statement();
    if (!acceptWord("while")) fail("expected 'while' after the body of 'do'");
    n->b = parenthesized();
    // The semicolon after the condition is optional even on the same line, so endStatement() is
    // not used here.
    accept(";");
    return n;
  }

  // Both loop forms share this start. The first clause is parsed with noIn set, so "in" is not
  // taken as an operator and the next token tells which form it is.
  NodePtr forStatement() {
    SourceLocation where = cur().where;
    ++i_;
    expect("(");
    NodePtr init;
    if (isWord("var")) {
      init = varDeclarations(true);
    } else if (!is(";")) {
      init = expression(true);
    }
    if (isWord("in")) {
      ++i_;
      // init cannot be null here: it is left empty only when the current token is ";", and then
      // the token is not "in".
      if (init->kind == NodeKind::Var && init->list.size() != 1)
        throw CompileError(init->where, "for...in declares exactly one variable");
      if (init->kind == NodeKind::Var && init->list[0]->a)
        throw CompileError(init->where, "for...in variable cannot have an initializer");
      auto n = make(NodeKind::ForIn, where);
      n->a = std::move(init);
      n->b = expression();
      expect(")");
      n->c = statement();
      return n;
    }
    auto n = make(NodeKind::For, where);
    // Each of the first three parts may be null: "for (;;)" leaves a, b and c empty and sets only
    // the body in d.
    n->a = std::move(init);
    expect(";");
    if (!is(";")) n->b = expression();
    expect(";");
    if (!is(")")) n->c = expression();
    expect(")");
    n->d = statement();
    return n;
  }

  NodePtr switchStatement() {
    auto n = make(NodeKind::Switch);
    ++i_;
    n->a = parenthesized();
    expect("{");
    bool sawDefault = false;
    while (!accept("}")) {
      // Each clause becomes a Case node in source order, with default kept in its place, so
      // fall-through order survives. A null a marks the default clause.
      auto c = make(NodeKind::Case);
      if (acceptWord("default")) {
        if (sawDefault) throw CompileError(c->where, "more than one default in a switch");
        sawDefault = true;
      } else if (acceptWord("case")) {
        c->a = expression();
      } else {
        fail("expected 'case' or 'default' in a switch");
      }
      expect(":");
      // "case" and "default" are reserved and cannot begin a statement, so they end the clause
      // reliably. An empty clause, as in "case 1: case 2:", simply has an empty list.
      while (!is("}") && !isWord("case") && !isWord("default")) {
        if (atEnd()) fail("expected '}' before the end of input");
        c->list.push_back(statement());
      }
      n->list.push_back(std::move(c));
    }
    return n;
  }

  NodePtr jumpStatement() {
    auto n = make(cur().text == "break" ? NodeKind::Break : NodeKind::Continue);
    ++i_;
    // The label must be on the same line. In "break" followed by a newline and "next();", the
    // break has no label and the call is a separate statement.
    if (cur().kind == TokenKind::Identifier && !cur().newlineBefore && !kReserved.count(cur().text))
      n->text = identifier();
    endStatement();
    return n;
  }

  NodePtr returnStatement() {
    auto n = make(NodeKind::Return);
    ++i_;
    // A newline after "return" ends the statement, so an expression on the next line is parsed on
    // its own and a stays null.
    if (!is(";") && !is("}") && !atEnd() && !cur().newlineBefore) n->a = expression();
    endStatement();
    return n;
  }

  NodePtr throwStatement() {
    auto n = make(NodeKind::Throw);
    ++i_;
    if (cur().newlineBefore) fail("expected an expression after 'throw' on the same line");
    n->a = expression();
    endStatement();
    return n;
  }

  NodePtr tryStatement() {
    auto n = make(NodeKind::Try);
    ++i_;
    n->a = block();
    // Several catch clauses may follow one try, kept in order. An optional type is stored in b as
    // an Identifier node holding the full dotted name; a null b means the clause names no type.
    while (isWord("catch")) {
      auto c = make(NodeKind::Catch);
      ++i_;
      expect("(");
      c->text = identifier("a catch variable");
      if (accept(":")) {
        auto type = make(NodeKind::Identifier);
        type->text = dottedName();
        c->b = std::move(type);
      }
      expect(")");
      c->a = block();
      n->list.push_back(std::move(c));
    }
    if (acceptWord("finally")) n->c = block();
    if (n->list.empty() && !n->c) fail("expected 'catch' or 'finally' after a try block");
    return n;
  }

  NodePtr withStatement() {
    auto n = make(NodeKind::With);
    ++i_;
    n->a = parenthesized();
    n->b = statement();
    return n;
  }

  NodePtr classDeclaration() {
    auto n = make(NodeKind::Class);
    auto k = std::make_shared<ClassNode>();
    k->where = n->where;
    // Intrinsic declarations are parsed for syntax only: the members are read like those of other
    // classes, but an Empty node replaces the class at the end.
    bool intrinsic = false;
    while (isWord("dynamic") || isWord("intrinsic")) intrinsic |= t_[i_++].text == "intrinsic";
    if (acceptWord("interface")) {
      k->isInterface = true;
    } else if (!acceptWord("class")) {
      fail("expected 'class'");
    }
    k->name = dottedName();
    if (acceptWord("extends")) {
      k->superName = dottedName();
      // An interface has no superclass, so the name after "extends" moves to the interface list
      // and superName is left empty.
      if (k->isInterface) k->interfaces.push_back(k->superName), k->superName.clear();
    }
    if (acceptWord("implements")) {
      do k->interfaces.push_back(dottedName());
      while (accept(","));
    }
    expect("{");
    while (!accept("}")) {
      if (atEnd()) fail("expected '}' before the end of input");
      if (accept(";")) continue;
      ClassMember m;
      // Modifiers may come in any order and may repeat. Only "static" is recorded; "public" and
      // "private" are accepted and have no effect on the tree.
      m.where = cur().where;
      while (isWord("public") || isWord("private") || isWord("static")) m.isStatic |= t_[i_++].text == "static";
      if (isWord("var")) {
        ++i_;
        do {
          // One "var" may declare several members, so each gets its own record and copies the
          // static flag from m, which holds the shared modifiers.
          ClassMember v;
          v.isStatic = m.isStatic;
          v.where = cur().where;
          v.kind = ClassMember::Kind::Variable;
          v.name = identifier("a member name");
          typeAnnotation();
          if (accept("=")) v.initializer = assignment(false);
          k->members.push_back(std::move(v));
        } while (accept(","));
        endStatement();
        continue;
      }
      if (!acceptWord("function")) fail("expected 'var' or 'function' in a class body");
      m.kind = ClassMember::Kind::Method;
      // "get" and "set" mark an accessor only when another name follows. In "function get()" the
      // next token is "(", so the method itself is called get.
      if ((isWord("get") || isWord("set")) && ahead(1).kind == TokenKind::Identifier) {
        m.kind = cur().text == "get" ? ClassMember::Kind::Getter : ClassMember::Kind::Setter;
        ++i_;
      }
      m.name = identifier("a method name");
      if (k->isInterface || intrinsic) {
        // Declarations only: skip the signature.
        expect("(");
        while (!accept(")")) {
          if (atEnd()) fail("expected ')' before the end of input");
          ++i_;
        }
        typeAnnotation();
        // A body is tolerated on a declaration, but its parsed block is discarded.
        if (is("{")) block();
        endStatement();
        continue;
      }
      m.function = functionRest(m.name, m.where);
      // For "com.foo.Bar" the last dot is at index 7, so the name starts at 8 and gives "Bar".
      // Without a dot, rfind() returns npos, adding one wraps to 0, and the whole name is used.
      std::string shortName = k->name.substr(k->name.rfind('.') + 1);
      // A plain, non-static method named like the class is the constructor and is kept apart from
      // the members. Getters, setters and static methods with that name stay ordinary members.
      if (m.kind == ClassMember::Kind::Method && !m.isStatic && m.name == shortName) {
        if (k->constructor) throw CompileError(m.where, "a class has one constructor");
        k->constructor = m.function;
        continue;
      }
      k->members.push_back(std::move(m));
    }
    if (intrinsic) return make(NodeKind::Empty, n->where);
    n->klass = k;
    return n;
  }

  // ---- expressions ----

  NodePtr expression(bool noIn = false) {
    NodePtr first = assignment(noIn);
    if (!is(",")) return first;
    auto n = make(NodeKind::Sequence, first->where);
    n->list.push_back(std::move(first));
    while (accept(",")) n->list.push_back(assignment(noIn));
    return n;
  }

  // Parentheses leave no node of their own, so "(a) = 1" passes this test just like "a = 1".
  static bool isAssignable(const Node& n) {
    return n.kind == NodeKind::Identifier || n.kind == NodeKind::Member || n.kind == NodeKind::Index;
  }

  NodePtr assignment(bool noIn) {
    DepthGuard guard(*this);
    NodePtr left = conditional(noIn);
    static const char* ops[] = {"=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", ">>>=", "&=", "|=", "^="};
    for (const char* op : ops) {
      if (is(op)) {
        if (!isAssignable(*left)) fail("invalid assignment target");
        auto n = make(NodeKind::Assign);
        n->text = op;
        ++i_;
        n->a = std::move(left);
        // Recursing on the right side makes assignment right-associative: "a = b = 3" becomes a =
        // (b = 3).
        n->b = assignment(noIn);
        return n;
      }
    }
    return left;
  }

  NodePtr conditional(bool noIn) {
    NodePtr cond = binary(0, noIn);
    if (!is("?")) return cond;
    auto n = make(NodeKind::Conditional, cond->where);
    ++i_;
    n->a = std::move(cond);
    // The middle operand lies between "?" and ":", so "in" is allowed there even within a for
    // header. The last operand is still exposed to the header and keeps noIn.
    n->b = assignment(false);
    expect(":");
    n->c = assignment(noIn);
    return n;
  }

  // Binary operators from the loosest to the tightest binding.
  int precedence(bool noIn) const {
    const Token& t = cur();
    if (t.kind == TokenKind::Identifier) {
      if (t.text == "instanceof") return 7;
      if (t.text == "in" && !noIn) return 7;
      return -1;
    }
    if (t.kind != TokenKind::Punctuator) return -1;
    static const std::pair<const char*, int> table[] = {
        {"||", 0},  {"&&", 1},  {"|", 2}, {"^", 3}, {"&", 4},  {"==", 5}, {"!=", 5},
        {"===", 5}, {"!==", 5}, {"<", 7}, {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
        {">>", 8},  {">>>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
    for (auto& [op, level] : table)
      if (t.text == op) return level;
    return -1;
  }

  // Precedence climbing: the right operand accepts only tighter operators, which makes equal
  // levels group to the left. For "1 - 2 - 3" the first "-" has level 9, so the right side is
  // binary(10), which returns 2 at the second "-"; the loop then builds (1 - 2) - 3. In "1 + 2 *
  // 3", binary(10) takes "2 * 3" as the right side.
  NodePtr binary(int minLevel, bool noIn) {
    NodePtr left = unary();
    while (true) {
      int level = precedence(noIn);
      if (level < minLevel) return left;
      std::string op = cur().text;
      SourceLocation where = cur().where;
      ++i_;
      NodePtr right = binary(level + 1, noIn);
      auto n = make(op == "&&" || op == "||" ? NodeKind::Logical : NodeKind::Binary, where);
      n->text = op;
      n->a = std::move(left);
      n->b = std::move(right);
      left = std::move(n);
    }
  }

  NodePtr unary() {
    DepthGuard guard(*this);
    if (is("!") || is("-") || is("+") || is("~") || isWord("typeof") || isWord("void") || isWord("delete")) {
      auto n = make(NodeKind::Unary);
      n->text = cur().text;
      ++i_;
      n->a = unary();
      if (n->text == "delete" && !isAssignable(*n->a))
        throw CompileError(n->where, "delete needs a variable or member");
      // Negative literals are folded so they push one number.
      if (n->text == "-" && n->a->kind == NodeKind::Number) {
        n->a->number = -n->a->number;
        n->a->where = n->where;
        return std::move(n->a);
      }
      return n;
    }
    if (is("++") || is("--")) {
      auto n = make(NodeKind::Update);
      n->text = cur().text;
      // For Update nodes, number tells the position of the operator: 1 for prefix, 0 for postfix.
      n->number = 1;
      ++i_;
      n->a = unary();
      if (!isAssignable(*n->a)) throw CompileError(n->where, "invalid target of " + n->text);
      return n;
    }
    NodePtr e = postfix();
    return e;
  }

  NodePtr postfix() {
    NodePtr e = leftHandSide();
    // An operator on a new line is not postfix: "a", newline, "++b" parses as two statements.
    if ((is("++") || is("--")) && !cur().newlineBefore) {
      if (!isAssignable(*e)) fail("invalid target of " + cur().text);
      auto n = make(NodeKind::Update);
      n->text = cur().text;
      n->number = 0;
      ++i_;
      n->a = std::move(e);
      return n;
    }
    return e;
  }

  std::vector<NodePtr> arguments() {
    std::vector<NodePtr> args;
    expect("(");
    if (!is(")")) {
      do args.push_back(assignment(false));
      while (accept(","));
    }
    expect(")");
    return args;
  }

  // Reserved words are accepted after a dot, so "o.delete" is a valid member access.
  std::string memberName() {
    if (cur().kind != TokenKind::Identifier) fail("expected a member name after '.'");
    return t_[i_++].text;
  }

  NodePtr leftHandSide() {
    NodePtr e;
    if (isWord("new")) {
      auto n = make(NodeKind::New);
      ++i_;
      NodePtr callee = isWord("new") ? leftHandSide() : primary();
      while (true) {  // member accesses bind to the constructor, not to the new expression
        if (accept(".")) {
          auto m = make(NodeKind::Member, callee->where);
          m->text = memberName();
          m->a = std::move(callee);
          callee = std::move(m);
        } else if (is("[")) {
          auto m = make(NodeKind::Index, callee->where);
          ++i_;
          m->a = std::move(callee);
          m->b = expression();
          expect("]");
          callee = std::move(m);
        } else {
          break;
        }
      }
      n->a = std::move(callee);
      // Parentheses are optional: "new Foo" and "new Foo()" both give an empty argument list. In
      // "new a.b(c).d" the callee is a.b, c is the argument, and the loop below applies ".d" to
      // the new object.
      if (is("(")) n->list = arguments();
      e = std::move(n);
    } else {
      e = primary();
    }
    // Each suffix wraps what came before, so "a.b(c)[d]" becomes an index of a call of a member,
    // with the leftmost part deepest in the tree.
    while (true) {
      if (accept(".")) {
        auto m = make(NodeKind::Member, e->where);
        m->text = memberName();
        m->a = std::move(e);
        e = std::move(m);
      } else if (is("[")) {
        auto m = make(NodeKind::Index, e->where);
        ++i_;
        m->a = std::move(e);
        m->b = expression();
        expect("]");
        e = std::move(m);
      } else if (is("(")) {
        auto c = make(NodeKind::Call, e->where);
        c->list = arguments();
        c->a = std::move(e);
        e = std::move(c);
      } else {
        return e;
      }
    }
  }

  NodePtr primary() {
    const Token& t = cur();
    if (t.kind == TokenKind::Number) {
      auto n = make(NodeKind::Number);
      n->number = t.number;
      ++i_;
      return n;
    }
    if (t.kind == TokenKind::String) {
      auto n = make(NodeKind::String);
      n->text = t.text;
      ++i_;
      return n;
    }
    if (accept("(")) {
      NodePtr e = expression();
      expect(")");
      return e;
    }
    if (is("[")) {
      auto n = make(NodeKind::ArrayLiteral);
      ++i_;
      // A comma where an element is expected adds an Undefined entry, while the comma after an
      // element is just a separator. So "[1,,2]" has three elements and "[1,]" has one.
      while (!accept("]")) {
        if (is(",")) {
          ++i_;
          n->list.push_back(make(NodeKind::Undefined));
          continue;
        }
        n->list.push_back(assignment(false));
        if (!is("]")) expect(",");
      }
      return n;
    }
    if (is("{")) {
      auto n = make(NodeKind::ObjectLiteral);
      ++i_;
      while (!accept("}")) {
        auto p = make(NodeKind::Property);
        // Keys are not checked against the reserved words, so "{default: 1}" is valid. A comma
        // before the closing brace is allowed too.
        if (cur().kind == TokenKind::Identifier || cur().kind == TokenKind::String) {
          p->text = cur().text;
        } else if (cur().kind == TokenKind::Number) {
          char text[32];
          double v = cur().number;
          if (v == static_cast<double>(static_cast<long long>(v)))
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
          else std::snprintf(text, sizeof text, "%.15g", v);
          p->text = text;
        } else {
          fail("expected a property name");
        }
        ++i_;
        expect(":");
        p->a = assignment(false);
        n->list.push_back(std::move(p));
        if (!is("}")) expect(",");
      }
      return n;
    }
    if (t.kind == TokenKind::Identifier) {
      const std::string& w = t.text;
      if (w == "function") {
        auto n = make(NodeKind::Function);
        ++i_;
        std::string name;
        if (cur().kind == TokenKind::Identifier && !kReserved.count(cur().text)) name = identifier();
        n->function = functionRest(name, n->where);
        n->function->isExpression = true;
        return n;
      }
      if (w == "true" || w == "false") {
        auto n = make(NodeKind::Boolean);
        n->number = w == "true";
        ++i_;
        return n;
      }
      // The cursor moves first, so the location comes from t, which still refers to the keyword
      // token; the one-argument make() would point at the token after it.
      if (w == "null") return ++i_, make(NodeKind::Null, t.where);
      if (w == "this") return ++i_, make(NodeKind::This, t.where);
      if (w == "super") return ++i_, make(NodeKind::Super, t.where);
      if (!kReserved.count(w)) {
        auto n = make(NodeKind::Identifier);
        n->text = w;
        ++i_;
        return n;
      }
    }
    unexpected();
  }

  // Held by reference, so the token vector must outlive the parser.
  const std::vector<Token>& t_;
  size_t i_ = 0;
  int depth_ = 0;
};

// Long operator chains and member chains parse in loops but still make deep trees.
void checkTreeDepth(const std::vector<NodePtr>& program) {
  std::vector<std::pair<const Node*, size_t>> pending;
  auto pushFunction = [&](const FunctionNode* f, size_t depth) {
    if (f)
      for (auto& s : f->body) pending.push_back({s.get(), depth + 1});
  };
  for (const NodePtr& n : program) pending.push_back({n.get(), 1});
  while (!pending.empty()) {
    auto [n, depth] = pending.back();
    pending.pop_back();
    // Unused child slots are pushed as null and dropped here, which spares the code below a test
    // for each slot.
    if (!n) continue;
    if (depth > kMaxTreeDepth) throw CompileError(n->where, "expression or statement nested too deeply");
    for (const Node* child : {n->a.get(), n->b.get(), n->c.get(), n->d.get()}) pending.push_back({child, depth + 1});
    for (auto& child : n->list) pending.push_back({child.get(), depth + 1});
    pushFunction(n->function.get(), depth);
    // Class contents hang off klass rather than the child slots, so constructor, method bodies and
    // member initializers must be pushed separately or their depth would go unchecked.
    if (n->klass) {
      pushFunction(n->klass->constructor.get(), depth);
      for (const ClassMember& m : n->klass->members) {
        pushFunction(m.function.get(), depth);
        pending.push_back({m.initializer.get(), depth + 1});
      }
    }
  }
}

}  // namespace

std::vector<NodePtr> parseProgram(const std::vector<Token>& tokens) {
  std::vector<NodePtr> program = Parser(tokens).program();
  checkTreeDepth(program);
  return program;
}

}  // namespace nlx::asc
