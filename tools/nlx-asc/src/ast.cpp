#include "ast.h"

namespace nlx::asc {

namespace {

// Moves the children of n, and of the function or class only n holds, onto pending.
void detachChildren(Node& n, std::vector<NodePtr>& pending) {
  for (NodePtr* child : {&n.a, &n.b, &n.c, &n.d})
    if (*child) pending.push_back(std::move(*child));
  for (NodePtr& child : n.list)
    if (child) pending.push_back(std::move(child));
  n.list.clear();
  const auto takeFunction = [&](std::shared_ptr<FunctionNode>& f) {
    if (f && f.use_count() == 1)
      for (NodePtr& statement : f->body)
        if (statement) pending.push_back(std::move(statement));
  };
  takeFunction(n.function);
  if (n.klass && n.klass.use_count() == 1) {
    takeFunction(n.klass->constructor);
    for (ClassMember& member : n.klass->members) {
      if (member.initializer) pending.push_back(std::move(member.initializer));
      takeFunction(member.function);
    }
  }
}

}  // namespace

Node::~Node() {
  std::vector<NodePtr> pending;
  detachChildren(*this, pending);
  while (!pending.empty()) {
    NodePtr next = std::move(pending.back());
    pending.pop_back();
    detachChildren(*next, pending);
  }  // each node is destroyed here with no children left
}

}  // namespace nlx::asc
