#include "foundation/collections/AdvTrees.h"

#include <utility>
#include <vector>

#include "foundation/persistence/AdvFilers.h"

// ---- TAdvTree

TAdvTree::TAdvTree() : children_(MakeRef<TAdvTrees>()) {}

TAdvTree::~TAdvTree() {
  if (!children_) return;
  // Each children list that goes with its node is emptied of its nodes'
  // own lists before it is released, so no node is released inside its
  // parent's release and a deep tree cannot exhaust the stack.
  std::vector<TRef<TAdvTrees>> pending;
  ReleaseParentLinks();
  pending.push_back(std::move(children_));
  while (!pending.empty()) {
    TRef<TAdvTrees> list = std::move(pending.back());
    pending.pop_back();
    if (list->ReferenceCount() > 0) continue;  // someone else holds the list
    for (int32_t i = 0; i < list->Count(); ++i) {
      TAdvTree* child = list->GetTree(i);
      if (!child || child->ReferenceCount() > 0 || !child->children_) continue;
      child->ReleaseParentLinks();
      pending.push_back(std::move(child->children_));
    }
  }
}

void TAdvTree::ReleaseParentLinks() {
  // A child someone else still holds must not point at a dead parent.
  for (int32_t i = 0; i < children_->Count(); ++i) {
    if (TAdvTree* child = children_->GetTree(i)) {
      if (child->parent_ == this) child->parent_ = nullptr;
    }
  }
}

TAdvTree* TAdvTree::AddChild() {
  auto* node = static_cast<TAdvTree*>(ClassType().CreateInstance());
  const int32_t index = Add(node);
  return children_->GetTree(index);
}

int32_t TAdvTree::Add(TAdvTree* node) {
  if (node) node->parent_ = this;
  return children_->Add(node);
}

void TAdvTree::AdoptChildren() {
  for (int32_t i = 0; i < children_->Count(); ++i) {
    if (TAdvTree* child = children_->GetTree(i)) child->parent_ = this;
  }
}

void TAdvTree::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Children").DefineObject(children_);
  // A stored nil leaves the node with an empty list, never with none.
  if (!children_) children_ = MakeRef<TAdvTrees>();
}

void TAdvTree::Load(TAdvFiler& filer) {
  inherited::Load(filer);
  AdoptChildren();
}

void TAdvTree::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TAdvTree>(source);
  if (!other) throw EAdvAssign(this, source);
  if (other == this) return;
  children_->Assign(other->children_.get());
  AdoptChildren();
}

// ---- TAdvTrees

int32_t TAdvTrees::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  if (on_compare_) {
    const int32_t c = on_compare_(static_cast<const TAdvTree*>(a), static_cast<const TAdvTree*>(b));
    return (c > 0) - (c < 0);
  }
  return inherited::CompareItem(a, b);
}
