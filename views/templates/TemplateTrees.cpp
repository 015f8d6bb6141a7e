// The element tree editor's rows, drops, clipboard and deleting question.

#include "views/templates/TemplateTrees.h"

#include "foundation/support/AdvFormats.h"
#include "reports/templates/Elements.h"

namespace {

// The element is added before its collapse state is tested, so a collapsed branch keeps its own
// row. A root holding collapsed A, with two children, and detail B gives root, A, B. The pointers
// are borrowed, so flatten again after any change to the tree.
void FlattenElementsInto(TElement& element, std::vector<TElement*>& rows) {
  rows.push_back(&element);
  auto* branch = AdvCast<TBranchElement>(&element);
  if (!branch || branch->Collapsed()) return;
  for (int32_t i = 0; i < branch->GetCount(); ++i)
    FlattenElementsInto(*branch->GetElement(i), rows);
}

}  // namespace

std::vector<TElement*> FlattenElementTree(TBranchElement& root) {
  std::vector<TElement*> rows;
  FlattenElementsInto(root, rows);
  return rows;
}

TBranchElement* ElementBranchParent(const TElement* element) {
  return element ? element->Parent() : nullptr;
}

bool CanAddElementChild(const TElement* element) {
  return AdvCast<TBranchElement>(element) != nullptr;
}

bool IsMovableElement(const TElement* element) { return ElementBranchParent(element) != nullptr; }

bool HasCollapseBox(const TElement* element) {
  const auto* branch = AdvCast<TBranchElement>(element);
  return branch && branch->GetCount() > 0;
}

TElementCommands ElementCommandsOf(const TElement* focused, bool clipboard_full) {
  TElementCommands commands;
  if (!focused) return commands;
  commands.add_drilldown = commands.add_detail = CanAddElementChild(focused);
  commands.edit = true;
  commands.remove = commands.cut = commands.copy = IsMovableElement(focused);
  // Paste depends on the clipboard alone; with a detail focused it is offered, and PasteInto then
  // answers false.
  commands.paste = clipboard_full;
  return commands;
}

bool CanDropElement(const TElement* dragged, const TElement* target) {
  if (!dragged || !target || dragged == target) return false;
  // Without this test a branch could be hung below itself, cutting the whole subtree off from the
  // root.
  if (target->HasAncestor(dragged)) return false;
  return target != dragged->Parent() && dragged->Parent() != nullptr;
}

bool DropElement(TElement& dragged, TElement& target) {
  if (!CanDropElement(&dragged, &target)) return false;
  TBranchElement* from = dragged.Parent();
  // Siblings are reordered even when the target is a branch, so dropping onto a sibling drilldown
  // does not put the element inside it.
  if (target.Parent() == from) {
    from->MoveElement(&dragged, &target);
    return true;
  }
  // One more reference while it moves.
  TRef<TElement> held = TRef<TElement>::Linked(&dragged);
  // The held reference keeps the element alive once its old parent lets go, and release() then
  // hands it to the new parent.
  from->Remove(&dragged);
  if (auto* branch = AdvCast<TBranchElement>(&target)) {
    branch->Add(held.release());
  } else {
    TBranchElement* parent = target.Parent();
    // Inserting at the target's index pushes the target down: a target at 2 ends at 3, with the
    // dragged element at 2.
    parent->Insert(parent->IndexOf(&target), held.release());
  }
  return true;
}

std::string DeleteElementQuestion(const TElement& element) {
  std::string caption;
  element.GetCaption(caption);
  if (HasCollapseBox(&element)) {
    return Format(
        "This will also delete all the child elements. Are you sure you want to delete '%s'?",
        {caption});
  }
  return Format("Are you sure you want to delete '%s'?", {caption});
}

bool DeleteElementFromParent(TElement& element) {
  TBranchElement* parent = element.Parent();
  if (!parent) return false;
  // The element may be destroyed here unless someone else holds a reference, so callers must not
  // use it after true.
  parent->Remove(&element);
  return true;
}

void TElementClipboard::Set(TElement* element) { element_ = TRef<TElement>(element); }

bool TElementClipboard::Cut(TElement* element) {
  if (!IsMovableElement(element)) return false;
  // Held before the removal, which could otherwise destroy the element before the clipboard has
  // it.
  TRef<TElement> held = TRef<TElement>::Linked(element);
  element->Parent()->Remove(element);
  element_ = std::move(held);
  return true;
}

bool TElementClipboard::Copy(const TElement* element) {
  if (!IsMovableElement(element)) return false;
  element_ = TRef<TElement>(AdvClone(element));
  // The copy belongs to no tree until it is pasted.
  element_->SetParent(nullptr);
  return true;
}

bool TElementClipboard::PasteInto(TElement* target) {
  auto* branch = AdvCast<TBranchElement>(target);
  if (!branch || !element_) return false;
  // release() both hands over the reference and empties the clipboard.
  branch->Add(element_.release());
  return true;
}
