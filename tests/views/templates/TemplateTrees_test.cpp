/*
 * Checks the operations on an element tree without widgets: flattening it to rows, dragging,
 * clipboard use, deletion and the commands offered for an element. Each test starts from the same
 * small tree, looks elements up by name, applies an operation and compares the whole tree as a
 * bracketed string. That string also exposes wrong parent links, so a move that updates only the
 * child list fails. Names must stay unique for the lookups to be clear.
 */
#include "views/templates/TemplateTrees.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/templates/Elements.h"
#include "tests/reports/ReportTesting.h"

namespace {

// Organization[A[a1,a2,a3[x]],B,C]: A, a3 and C are drilldowns (C empty),
// the others details.
struct TemplateTreeFixture {
  TRef<TBranchElement> root = MakeRef<TBranchElement>();

  // Branch returns the new drilldown so that children can be hung below it, which is how x ends up
  // two levels under A. The elements are created with new and handed to their parent.
  TemplateTreeFixture() {
    RegisterAllClasses();
    root->SetName("Organization");
    TBranchElement* a = Branch(*root, "A");
    Detail(*a, "a1");
    Detail(*a, "a2");
    Detail(*Branch(*a, "a3"), "x");
    Detail(*root, "B");
    Branch(*root, "C");
  }
  static TBranchElement* Branch(TBranchElement& parent, const char* name) {
    auto* element = new TBranchElement();
    element->SetName(name);
    parent.Add(element);
    return element;
  }
  static void Detail(TBranchElement& parent, const char* name) {
    auto* element = new TDisplayElement();
    element->SetName(name);
    parent.Add(element);
  }
  // The walk does not stop at a match, so with equal names the last one visited wins, and null
  // means no match. After a paste has duplicated a3, reach the copy through its parent instead.
  TElement* Find(const std::string& name) const {
    TElement* found = nullptr;
    ForEachElement(*root, [&](TElement& element) {
      if (element.Name() == name) found = &element;
    });
    return found;
  }
};

// The tree as names, each branch's children in brackets; checks that every
// child knows its parent.
std::string TemplateTreeShape(const TElement& element) {
  // Works recursively: A with two details and a3 gives "A[a1,a2,a3[x]]". An empty branch prints
  // like a detail, so C is just "C".
  std::string text = element.Name();
  const auto* branch = AdvCast<TBranchElement>(&element);
  if (!branch || branch->GetCount() == 0) return text;
  text += "[";
  for (int32_t i = 0; i < branch->GetCount(); ++i) {
    if (i > 0) text += ",";
    const TElement* child = branch->GetElement(i);
    // The mark makes the string differ from the expected one, so a wrong parent fails the
    // comparison even when the order is right.
    if (child->Parent() != branch) text += "(orphan)";
    text += TemplateTreeShape(*child);
  }
  return text + "]";
}

// Each row is prefixed with one dot per level: x lies three levels below the root and prints as
// "...x".
std::string TemplateTreeRows(TBranchElement& root) {
  std::string text;
  for (TElement* element : FlattenElementTree(root)) {
    text += std::string(static_cast<size_t>(element->GetDepth()), '.') + element->Name() + " ";
  }
  return text;
}

TEST(TemplateTrees, RowsLeaveOutWhatCollapsedBranchesHold) {
  TemplateTreeFixture tree;
  EXPECT_EQ(TemplateTreeRows(*tree.root), "Organization .A ..a1 ..a2 ..a3 ...x .B .C ");
  // The inner branch is collapsed first, so the row of a3 stays and only x goes. Collapsing A then
  // hides a1, a2 and a3 as well.
  AdvCast<TBranchElement>(tree.Find("a3"))->SetCollapsed(true);
  EXPECT_EQ(TemplateTreeRows(*tree.root), "Organization .A ..a1 ..a2 ..a3 .B .C ");
  AdvCast<TBranchElement>(tree.Find("A"))->SetCollapsed(true);
  EXPECT_EQ(TemplateTreeRows(*tree.root), "Organization .A .B .C ");
  // A branch without children shows no box; details never do.
  EXPECT_TRUE(HasCollapseBox(tree.Find("A")));
  EXPECT_FALSE(HasCollapseBox(tree.Find("C")));
  EXPECT_FALSE(HasCollapseBox(tree.Find("B")));
}

TEST(TemplateTrees, DropsMoveSiblingsAndNestOnlyAcrossParents) {
  struct Case {
    const char* dragged;
    const char* target;
    const char* shape;  // "" when refused (the tree stays)
  };
  // Among siblings the dragged element ends up at the target's old index: a1 (0) dropped on a3 (2)
  // lands at 2, and a3 dropped on a1 lands at 0. Across parents a branch takes it as last child,
  // while a detail gets it in front.
  const Case cases[] = {
      {"Organization", "A", ""},  // the root never moves
      {"A", "a1", ""},            // onto a descendant
      {"A", "x", ""},
      {"a1", "A", ""},  // onto its own parent
      {"a1", "a1", ""},
      {"a1", "a3", "Organization[A[a2,a3[x],a1],B,C]"},  // down: after the target
      {"a3", "a1", "Organization[A[a3[x],a1,a2],B,C]"},  // up: before the target
      {"A", "C", "Organization[B,C,A[a1,a2,a3[x]]]"},    // a sibling branch is not entered
      {"a1", "C", "Organization[A[a2,a3[x]],B,C[a1]]"},  // onto a branch: its last child
      {"a1", "B", "Organization[A[a2,a3[x]],a1,B,C]"},   // onto a detail: before it
      {"x", "A", "Organization[A[a1,a2,a3,x],B,C]"},     // onto a grandparent
      {"x", "Organization", "Organization[A[a1,a2,a3],B,C,x]"},
      {"C", "a2", "Organization[A[a1,C,a2,a3[x]],B]"},
  };
  // A fresh tree for every case, since an accepted drop changes it and later shapes are written
  // for the starting order.
  for (const Case& c : cases) {
    TemplateTreeFixture tree;
    const std::string before = TemplateTreeShape(*tree.root);
    TElement* dragged = tree.Find(c.dragged);
    TElement* target = tree.Find(c.target);
    const bool accepted = *c.shape != '\0';
    // The question is asked before the drop, because afterwards the two elements may stand in
    // another relation. Both answers must agree, or the view would offer drops that then fail.
    EXPECT_EQ(CanDropElement(dragged, target), accepted) << c.dragged << " onto " << c.target;
    EXPECT_EQ(DropElement(*dragged, *target), accepted) << c.dragged << " onto " << c.target;
    EXPECT_EQ(TemplateTreeShape(*tree.root), accepted ? std::string(c.shape) : before)
        << c.dragged << " onto " << c.target;
  }
  TemplateTreeFixture tree;
  EXPECT_FALSE(CanDropElement(nullptr, tree.Find("A")));
  EXPECT_FALSE(CanDropElement(tree.Find("A"), nullptr));
}

TEST(TemplateTrees, TheRootIsEditedAndFilledButNeverTakenAway) {
  TemplateTreeFixture tree;
  TElementClipboard clipboard;
  EXPECT_TRUE(CanAddElementChild(tree.root.get()));
  EXPECT_FALSE(CanAddElementChild(tree.Find("B")));
  EXPECT_FALSE(IsMovableElement(tree.root.get()));
  // The refused copy and cut must also leave the clipboard empty, or a paste could later bring the
  // root in below itself.
  EXPECT_FALSE(clipboard.Copy(tree.root.get()));
  EXPECT_FALSE(clipboard.Cut(tree.root.get()));
  EXPECT_FALSE(DeleteElementFromParent(*tree.root));
  EXPECT_TRUE(clipboard.IsEmpty());
  EXPECT_EQ(TemplateTreeShape(*tree.root), "Organization[A[a1,a2,a3[x]],B,C]");

  // What the task pad offers: on the root, adding and editing only.
  const auto offered = [](const TElementCommands& c) {
    return std::string(c.add_drilldown ? "D" : "") + (c.add_detail ? "A" : "") +
           (c.edit ? "E" : "") + (c.remove ? "R" : "") + (c.cut ? "X" : "") + (c.copy ? "C" : "") +
           (c.paste ? "V" : "");
  };
  // The second argument says whether there is something to paste; it adds V on the root. Without
  // an element it makes no difference and nothing is offered.
  EXPECT_EQ(offered(ElementCommandsOf(tree.root.get(), false)), "DAE");
  EXPECT_EQ(offered(ElementCommandsOf(tree.root.get(), true)), "DAEV");
  EXPECT_EQ(offered(ElementCommandsOf(tree.Find("C"), false)), "DAERXC");
  EXPECT_EQ(offered(ElementCommandsOf(tree.Find("B"), false)), "ERXC");
  EXPECT_EQ(offered(ElementCommandsOf(nullptr, true)), "");
}

TEST(TemplateTrees, ClipboardPastesOncePerCopyOrCut) {
  TemplateTreeFixture tree;
  TElementClipboard clipboard;
  ASSERT_TRUE(clipboard.Copy(tree.Find("a3")));
  EXPECT_EQ(clipboard.Element()->Parent(), nullptr);
  // The refused paste must not use up the copy, as the next line still pastes it into C.
  EXPECT_FALSE(clipboard.PasteInto(tree.Find("B"))) << "a detail takes no children";
  EXPECT_TRUE(clipboard.PasteInto(tree.Find("C")));
  EXPECT_FALSE(clipboard.PasteInto(tree.Find("C"))) << "a second paste needs a new copy";
  EXPECT_EQ(TemplateTreeShape(*tree.root), "Organization[A[a1,a2,a3[x]],B,C[a3[x]]]");
  // The copy is deep: changing it leaves the original.
  auto* pasted = AdvCast<TBranchElement>(AdvCast<TBranchElement>(tree.Find("C"))->GetElement(0));
  ASSERT_NE(pasted, nullptr);
  pasted->GetElement(0)->SetName("y");
  EXPECT_EQ(TemplateTreeShape(*tree.root), "Organization[A[a1,a2,a3[x]],B,C[a3[y]]]");

  // Cutting takes A out of the tree at once with everything below it, and the clipboard holds the
  // subtree until the paste puts it back as the last child of the root.
  ASSERT_TRUE(clipboard.Cut(tree.Find("A")));
  EXPECT_EQ(TemplateTreeShape(*tree.root), "Organization[B,C[a3[y]]]");
  EXPECT_EQ(clipboard.Element()->Name(), "A");
  ASSERT_TRUE(clipboard.PasteInto(tree.root.get()));
  EXPECT_EQ(TemplateTreeShape(*tree.root), "Organization[B,C[a3[y]],A[a1,a2,a3[x]]]");
  EXPECT_TRUE(clipboard.IsEmpty());
}

TEST(TemplateTrees, DeletingABranchWithChildrenAsksAboutTheSubtree) {
  TemplateTreeFixture tree;
  // What counts is having children, not being a branch: the empty drilldown C gets the short
  // question, just like the detail a1.
  EXPECT_EQ(DeleteElementQuestion(*tree.Find("A")),
            "This will also delete all the child elements. Are you sure you want to delete 'A'?");
  EXPECT_EQ(DeleteElementQuestion(*tree.Find("C")), "Are you sure you want to delete 'C'?");
  EXPECT_EQ(DeleteElementQuestion(*tree.Find("a1")), "Are you sure you want to delete 'a1'?");
  EXPECT_TRUE(DeleteElementFromParent(*tree.Find("A")));
  EXPECT_EQ(TemplateTreeShape(*tree.root), "Organization[B,C]");
}

}  // namespace
