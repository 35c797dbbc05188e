#include "scope_analysis.h"

namespace nlx::asc {

namespace {

class Analyzer {
 public:
  explicit Analyzer(ScopeInfo& info) : info_(info) {}

  void statement(const Node* n) {
    if (!n) return;
    switch (n->kind) {
      case NodeKind::Var:
        for (auto& d : n->list) {
          declare(d->text);
          expression(d->a.get());
        }
        return;
      case NodeKind::FunctionDecl:
        declare(n->function->name);
        info_.functionDeclarations.push_back(n);
        nested(*n->function);
        return;
      case NodeKind::Catch:
        declare(n->text);
        if (n->b) use(n->b->text.substr(0, n->b->text.find('.')));
        statement(n->a.get());
        return;
      case NodeKind::With: info_.dynamicNames = true; break;
      case NodeKind::Class: return;  // compiled on its own
      case NodeKind::ForIn:
        statement(n->a.get());
        if (n->a->kind != NodeKind::Var) expression(n->a.get());
        expression(n->b.get());
        statement(n->c.get());
        return;
      case NodeKind::For:
        if (n->a && n->a->kind == NodeKind::Var) statement(n->a.get());
        else expression(n->a.get());
        expression(n->b.get());
        expression(n->c.get());
        statement(n->d.get());
        return;
      case NodeKind::ExprStatement:
      case NodeKind::Return:
      case NodeKind::Throw: expression(n->a.get()); return;
      case NodeKind::Case:
        expression(n->a.get());
        for (auto& s : n->list) statement(s.get());
        return;
      default: break;
    }
    // Statements whose parts are a mix of expressions and statements.
    switch (n->kind) {
      case NodeKind::If: expression(n->a.get()), statement(n->b.get()), statement(n->c.get()); return;
      case NodeKind::While: expression(n->a.get()), statement(n->b.get()); return;
      case NodeKind::DoWhile: statement(n->a.get()), expression(n->b.get()); return;
      case NodeKind::Switch:
        expression(n->a.get());
        for (auto& c : n->list) statement(c.get());
        return;
      case NodeKind::With: expression(n->a.get()), statement(n->b.get()); return;
      case NodeKind::TellTarget: expression(n->a.get()), statement(n->b.get()); return;
      case NodeKind::Try:
        statement(n->a.get());
        for (auto& c : n->list) statement(c.get());
        statement(n->c.get());
        return;
      case NodeKind::Labelled: statement(n->a.get()); return;
      case NodeKind::Block:
        for (auto& s : n->list) statement(s.get());
        return;
      default: return;
    }
  }

  void expression(const Node* n) {
    if (!n) return;
    switch (n->kind) {
      case NodeKind::Identifier: use(n->text); return;
      case NodeKind::This: info_.usesThis = true; return;
      case NodeKind::Super: info_.usesSuper = true, info_.usesThis = true; return;
      case NodeKind::Function: nested(*n->function); return;
      case NodeKind::Call:
        if (n->a->kind == NodeKind::Identifier && (n->a->text == "eval" || n->a->text == "set"))
          info_.dynamicNames = true;
        break;
      default: break;
    }
    expression(n->a.get());
    expression(n->b.get());
    expression(n->c.get());
    expression(n->d.get());
    for (auto& e : n->list) expression(e.get());
  }

 private:
  void declare(const std::string& name) {
    if (info_.localSet.insert(name).second) info_.locals.push_back(name);
  }
  void use(const std::string& name) {
    if (name == "arguments") info_.usesArguments = true;
    else if (name == "_root") info_.usesRoot = true;
    else if (name == "_parent") info_.usesParent = true;
    else if (name == "_global") info_.usesGlobal = true;
    used_.insert(name);
  }
  void nested(const FunctionNode& f) {
    ScopeInfo inner = analyzeFunction(f);
    std::set<std::string> own(inner.localSet);
    own.insert(f.parameters.begin(), f.parameters.end());
    auto reach = [&](const std::string& name) {
      if (!own.count(name)) info_.capturedByNested.insert(name);
    };
    for (const auto& name : inner.capturedByNested) reach(name);
    for (const auto& name : inner.usedNames) reach(name);
    // A nested function that resolves names dynamically may reach any local.
    if (inner.dynamicNames) info_.dynamicNames = true;
  }

  ScopeInfo& info_;

 public:
  std::set<std::string> used_;
};

}  // namespace

ScopeInfo analyzeFunction(const FunctionNode& function) {
  ScopeInfo info;
  Analyzer a(info);
  for (auto& s : function.body) a.statement(s.get());
  info.usedNames = std::move(a.used_);
  return info;
}

ScopeInfo analyzeStatements(const std::vector<const Node*>& statements) {
  ScopeInfo info;
  Analyzer a(info);
  for (const Node* s : statements) a.statement(s);
  info.usedNames = std::move(a.used_);
  return info;
}

}  // namespace nlx::asc
