/*
 * Checks trees whose nodes own a list of children, each child pointing back to its parent. Sample
 * builds a small tree of labelled nodes, and Shape turns a tree into text while checking every
 * parent link on the way. The tests use the two to compare trees after loading, cloning and
 * sorting; others cover what becomes of nodes when a parent is released and what a nil child list
 * does to a node.
 */
#include "foundation/collections/AdvTrees.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

// A node with a label, as descendants of the tree add fields.
class TTestNode : public TAdvTree {
  ADV_CLASS(TTestNode, TAdvTree)
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Label").DefineString(label);
  }
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    // The cast is unchecked, so the source must be a TTestNode and not null.
    label = static_cast<const TTestNode*>(source)->label;
  }
  std::string label;
};

TTestNode* Child(const TAdvTree& node, int32_t index) {
  return static_cast<TTestNode*>(node.Children()->GetTree(index));
}

// The tree as "label(children)".
std::string Shape(const TTestNode& node) {
  std::string text = node.label;
  if (node.Children()->Count() == 0) return text;
  text += "(";
  for (int32_t i = 0; i < node.Children()->Count(); ++i) {
    const TTestNode* child = Child(node, i);
    EXPECT_EQ(child->Parent(), &node) << child->label;
    text += (i ? "," : "") + Shape(*child);
  }
  return text + ")";
}

TRef<TTestNode> Sample() {
  auto root = MakeRef<TTestNode>();
  root->label = "root";
  // AddChild returns the base type but creates a node of the receiver's own class, which is what
  // makes this cast valid.
  auto* a = static_cast<TTestNode*>(root->AddChild());
  a->label = "a";
  static_cast<TTestNode*>(a->AddChild())->label = "a1";
  auto b = MakeRef<TTestNode>();
  b->label = "b";
  // Add takes over the reference that release gives up. Attaching "b" this way and "a" through
  // AddChild covers both ways of setting a parent.
  root->Add(b.release());
  return root;
}

TEST(AdvTrees, AddsChildrenOfTheNodesOwnClass) {
  auto root = Sample();
  EXPECT_EQ(Shape(*root), "root(a(a1),b)");
  EXPECT_TRUE(IsA<TTestNode>(root->Children()->GetTree(0)));
  EXPECT_EQ(root->Parent(), nullptr);
}

TEST(AdvTrees, LoadAndAssignSetEveryParent) {
  // Loading creates the children from their stored class name, so the class has to be registered
  // first.
  Factory().Register(&TTestNode::ClassInfo());
  auto root = Sample();
  auto memory = MakeRef<TAdvStretchMemory>();
  root->SaveToStream(memory.get());
  memory->Reset();
  auto loaded = MakeRef<TTestNode>();
  loaded->LoadFromStream(memory.get());
  EXPECT_EQ(Shape(*loaded), "root(a(a1),b)");

  TRef<TTestNode> copy(AdvClone(root.get()));
  EXPECT_EQ(Shape(*copy), "root(a(a1),b)");
  EXPECT_NE(Child(*copy, 0), Child(*root, 0));
}

TEST(AdvTrees, StoredNilChildrenLeaveAnEmptyList) {
  const std::string bytes = Bytes({7, 8}) + "TAdvTree" + Bytes({8, 10, 9});
  auto node = MakeRef<TAdvTree>();
  // This child must be gone after the load, and the list must be empty but not null, since callers
  // use Children() without a check.
  node->AddChild();
  node->LoadFromStream(MemoryOf(bytes).get());
  ASSERT_NE(node->Children(), nullptr);
  EXPECT_EQ(node->Children()->Count(), 0);
}

TEST(AdvTrees, ComparisonEventOrdersChildren) {
  auto root = Sample();
  root->Children()->SetOnCompare([](const TAdvTree* a, const TAdvTree* b) {
    // The operands are swapped to give descending order, which puts "b" before "a".
    return static_cast<const TTestNode*>(b)->label.compare(static_cast<const TTestNode*>(a)->label);
  });
  root->Children()->SetSorted(true);
  EXPECT_EQ(Shape(*root), "root(b,a(a1))");
}

TEST(AdvTrees, ChildOutlivingItsParentLosesIt) {
  auto root = Sample();
  // Linked takes a reference of its own, which keeps the child alive when the root goes.
  auto a = TRef<TAdvTree>::Linked(root->Children()->GetTree(0));
  root.reset();
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST(AdvTrees, DeepTreeIsReleasedWithoutRecursion) {
  // Far deeper than a stack takes when each node is released inside its
  // parent's release.
  constexpr int kDepth = 200'000;
  auto root = MakeRef<TAdvTree>();
  TAdvTree* node = root.get();
  TRef<TAdvTree> middle;
  for (int i = 0; i < kDepth; ++i) {
    node = node->AddChild();
    // Taken at i = 100,000, so this node sits 100,001 levels below the root.
    if (i == kDepth / 2) middle = TRef<TAdvTree>::Linked(node);
  }
  root.reset();
  // A node someone else holds keeps its own children and loses its parent.
  EXPECT_EQ(middle->Parent(), nullptr);
  int below = 0;
  for (TAdvTree* n = middle.get(); n->Children()->Count() > 0; n = n->Children()->GetTree(0)) {
    ++below;
  }
  // 200,000 - 100,000 - 1 = 99,999 nodes remain below the held one. Releasing it next unwinds a
  // second deep chain, this time from a node without a parent.
  EXPECT_EQ(below, kDepth - kDepth / 2 - 1);
  middle.reset();
}

TEST(AdvTrees, DamagedNilInXMLLeavesTheChildren) {
  auto node = MakeRef<TAdvTree>();
  node->AddChild();
  // The closing tag does not match the open object. The load must raise, and the nil already read
  // must not cost the node its child.
  auto memory = MemoryOf("<object name=\"x\" classname=\"TAdvTree\"><nil></x>");
  EXPECT_NE(TextOf([&] { node->LoadFromStreamWith(memory.get(), &TAdvXMLReader::ClassInfo()); }),
            "<nothing raised>");
  ASSERT_NE(node->Children(), nullptr);
  EXPECT_EQ(node->Children()->Count(), 1);
}

}  // namespace
