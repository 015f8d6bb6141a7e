#pragma once

// The element tree editor's operations that need no widget: the rows shown
// (the tree flattened by its collapse states), what the task pad and the
// popup offer for the focused element, drag and drop, cut, copy and paste
// through the editor's clipboard, and the deleting question. The root may be
// edited and receive children, but is never deleted, cut, copied or dragged.
// Qt-free.

#include <string>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TBranchElement;
class TElement;

// Depth first from the root, children in order; the children of a collapsed
// branch are left out.
std::vector<TElement*> FlattenElementTree(TBranchElement& root);

// The element's parent as a branch; none for the root.
TBranchElement* ElementBranchParent(const TElement* element);
// A drilldown and a detail can be added below it: it is a branch.
bool CanAddElementChild(const TElement* element);
// It has a branch parent: it may be deleted, cut, copied, dragged, and a
// detail may be inserted before it.
bool IsMovableElement(const TElement* element);
// A branch with at least one child: it shows a collapse box.
bool HasCollapseBox(const TElement* element);

// What the task pad and the tree's popup offer for the focused element
// (none: nothing).
struct TElementCommands {
  bool add_drilldown = false;
  bool add_detail = false;
  bool edit = false;
  bool remove = false;
  bool cut = false;
  bool copy = false;
  bool paste = false;
};
TElementCommands ElementCommandsOf(const TElement* focused, bool clipboard_full);

// Dragging `dragged` onto `target` is accepted: both exist and differ, the
// target is not below the dragged element and is not its parent (so the
// root, whose parent is none, cannot be dragged).
bool CanDropElement(const TElement* dragged, const TElement* target);
// The drop. Onto a sibling the dragged element moves right after it (when
// it was above) or right before it (when it was below); otherwise it leaves
// its parent and becomes the target's last child when the target is a
// branch, or goes right before the target when it is a detail. Answers
// false, changing nothing, when the drop is not accepted.
bool DropElement(TElement& dragged, TElement& target);

// "This will also delete all the child elements. Are you sure you want to
// delete '%s'?" for a branch with children, else "Are you sure you want to
// delete '%s'?", with the element's caption.
std::string DeleteElementQuestion(const TElement& element);
// Removes the element, with everything below it, from its parent; false
// for the root.
bool DeleteElementFromParent(TElement& element);

// The editor's clipboard: one element of its own or none. Setting it
// releases what it held.
class TElementClipboard {
 public:
  TElement* Element() const { return element_.get(); }
  bool IsEmpty() const { return element_ == nullptr; }
  // Takes over the caller's reference (none empties it).
  void Set(TElement* element);

  // The element leaves its parent for the clipboard; false for the root
  // and none.
  bool Cut(TElement* element);
  // The clipboard gets a copy of the element and all below it; false for
  // the root and none (the root is a template's own).
  bool Copy(const TElement* element);
  // The held element becomes the branch's last child and the clipboard
  // empties, so a second paste needs a new copy. False when empty or when
  // the target is not a branch.
  bool PasteInto(TElement* target);

 private:
  TRef<TElement> element_;
};
