/*
 * Keeps the children's parent links in step with the lists that hold them. Insert sets the link
 * for one node, while Assign and Load fill the list in bulk and call AdoptChildren afterwards. The
 * links are plain pointers that hold no reference, so the destructor clears those that still point
 * to the dying node.
 */
#include "model/selection/Synopses.h"

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvEncodings.h"

TSynopsis::~TSynopsis() {
  // A child shared with another tree may outlive this node.
  for (int32_t i = 0; i < Count(); ++i) {
    auto* child = static_cast<TSynopsis*>(ObjectAt(i));
    if (child && child->parent_ == this) child->parent_ = nullptr;
  }
}

TRef<TSynopsis> TSynopsis::CreateNamed(std::string_view line, uint8_t style) {
  auto node = MakeRef<TSynopsis>();
  node->name_ = line;
  node->style_ = style;
  return node;
}

void TSynopsis::Insert(int32_t index, TAdvObject* object) {
  auto* node = static_cast<TSynopsis*>(object);
  inherited::Insert(index, object);
  // Set after the insertion, so that one that throws leaves the old link; the last list to take a
  // shared node becomes its parent.
  if (node) node->parent_ = this;
}

void TSynopsis::AdoptChildren() {
  for (int32_t i = 0; i < Count(); ++i) {
    if (auto* child = static_cast<TSynopsis*>(ObjectAt(i))) child->parent_ = this;
  }
}

int32_t TSynopsis::AddLine(std::string_view line, uint8_t style) {
  // release hands this reference over to the list instead of dropping it.
  return Add(CreateNamed(line, style).release());
}

int32_t TSynopsis::AddText(std::string_view text, uint8_t style) {
  return AddLine(EncodeHTML(text), style);
}

TSynopsis* TSynopsis::AddNode(std::string_view line, uint8_t style) {
  return GetChild(AddLine(line, style));
}

void TSynopsis::AddAll(const TSynopsis& other) {
  // Each Add would raise the Count that the loop tests, so adding a node to itself would not end.
  if (&other == this) return;
  for (int32_t i = 0; i < other.Count(); ++i) {
    Add(TRef<TAdvObject>::Linked(other.ObjectAt(i)).release());
  }
}

int32_t TSynopsis::GetDepth() const {
  int32_t depth = 0;
  // A root gives 0, its grandchild 2; a cycle of parents would never end.
  for (const TSynopsis* node = parent_; node; node = node->parent_) ++depth;
  return depth;
}

void TSynopsis::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = static_cast<const TSynopsis&>(*source);
  name_ = other.name_;
  style_ = other.style_;
  collapsed_ = other.collapsed_;
  AdoptChildren();
}

void TSynopsis::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(name_);
  filer.Field("Style").DefineEnumerated(style_);
  filer.Field("Collapsed").DefineBoolean(collapsed_);
}

void TSynopsis::Load(TAdvFiler& filer) {
  // A line stored as nil, or a place a file that ends early leaves without
  // a line, is left out (and counted for the file's warning).
  LoadThenTidy([&] { inherited::Load(filer); },
               [this] {
                 DropEmptyPlaces(*this);
                 AdoptChildren();
               });
}
