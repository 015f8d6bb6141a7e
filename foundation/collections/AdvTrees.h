#pragma once

// Persistent trees: a TAdvTree node owns its children (a TAdvTrees list) and
// knows its parent, which it does not own and which is not stored. A node is
// stored as its own fields followed by the object "Children"; after loading
// and after Assign every child's Parent is set again.

#include <cstdint>
#include <functional>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"

class TAdvTrees;

class TAdvTree : public TAdvPersistent {
  ADV_CLASS(TAdvTree, TAdvPersistent)

  // Creates the (empty) children.
  TAdvTree();

  // The node that holds this one in its children, or none; borrowed.
  TAdvTree* Parent() const { return parent_; }
  void SetParent(TAdvTree* parent) { parent_ = parent; }
  // The children; owned by the node, never none.
  TAdvTrees* Children() const { return children_.get(); }

  // A new node of this node's own class, added to the children; borrowed.
  TAdvTree* AddChild();
  // Adds `node` to the children (taking over the caller's reference, as
  // TAdvList::Add) and makes this node its parent. Answers its place.
  int32_t Add(TAdvTree* node);

  // Stores Field("Children") DefineObject.
  void Define(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;
  // Copies the children (as clones).
  void Assign(const TAdvObject* source) override;

 protected:
  // The children lose their parent and are released; a deep tree is
  // released level by level, without recursion.
  ~TAdvTree() override;

 private:
  void AdoptChildren();
  // Children whose parent is this node lose it.
  void ReleaseParentLinks();

  TAdvTree* parent_ = nullptr;
  TRef<TAdvTrees> children_;
};

// Compares two nodes: negative, 0 or positive.
using TAdvTreeCompareEvent = std::function<int32_t(const TAdvTree* a, const TAdvTree* b)>;

class TAdvTrees : public TAdvList {
  ADV_CLASS(TAdvTrees, TAdvList)

  TAdvTrees() = default;

  TAdvTree* GetTree(int32_t index) const { return static_cast<TAdvTree*>(GetObject(index)); }

  // When set, replaces the default item comparison.
  const TAdvTreeCompareEvent& OnCompare() const { return on_compare_; }
  void SetOnCompare(TAdvTreeCompareEvent on_compare) { on_compare_ = std::move(on_compare); }

  const TAdvClassInfo& ItemClass() const override { return TAdvTree::ClassInfo(); }
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;

 private:
  TAdvTreeCompareEvent on_compare_;
};
