#include "foundation/collections/AdvTrees.h"

#include "foundation/persistence/AdvFilers.h"

// ---- TAdvTree

TAdvTree::TAdvTree() : children_(MakeRef<TAdvTrees>()) {}

TAdvTree::~TAdvTree() {
  // A child someone else still holds must not point at a dead parent.
  if (!children_) return;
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
