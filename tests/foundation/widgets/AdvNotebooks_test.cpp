/*
 * Drives a notebook widget that holds captioned pages and shows one of them at a time, from its
 * default state to nested use. Pages are edited through the list that PageAccess() returns, while
 * SetPageIndex and ShowControl choose the page to show. Most tests start from MakeBook's three
 * pages and compare the outcome with the one-line text of DescribeNotebook, which puts order,
 * captions and visible page into a single string.
 */
#include "foundation/widgets/AdvNotebooks.h"

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// The captions, with the visible page in brackets.
std::string DescribeNotebook(TAdvNotebook& book) {
  std::string out;
  TAdvPageAccess& pages = book.PageAccess();
  for (int i = 0; i < pages.GetCount(); ++i) {
    const std::string caption = ToStdString(pages.Get(i));
    if (!out.empty()) out += ',';
    // isVisibleTo ignores whether the book itself is on screen, so the brackets come out right in
    // tests that never call show().
    out += pages.GetObject(i)->isVisibleTo(&book) ? "[" + caption + "]" : caption;
  }
  return out;
}

// A notebook with pages A, B and C, showing A.
std::unique_ptr<TAdvNotebook> MakeBook() {
  auto book = std::make_unique<TAdvNotebook>();
  TAdvPageAccess& pages = book->PageAccess();
  // A new notebook already has its "Default" page, so Put renames that one to A; adding A would
  // give four pages.
  pages.Put(0, QStringLiteral("A"));
  pages.Add(QStringLiteral("B"));
  pages.Add(QStringLiteral("C"));
  // Add switches to the page it adds, which leaves C shown here; this call goes back to A.
  book->SetPageIndex(0);
  return book;
}

TEST(AdvNotebooks, StartsWithOneDefaultPageShown) {
  TAdvNotebook book;
  EXPECT_EQ(book.size(), QSize(150, 150));
  EXPECT_EQ(DescribeNotebook(book), "[Default]");
  EXPECT_EQ(book.PageIndex(), 0);
  EXPECT_EQ(book.Pages()[0]->geometry(), book.rect());
}

TEST(AdvNotebooks, ShowsOnePageAndReportsTheChange) {
  auto book = MakeBook();
  int changes = 0;
  // Connected after MakeBook, so the page changes made while building are not counted.
  QObject::connect(book.get(), &TAdvNotebook::OnPageChanged, book.get(), [&](TAdvNotebook* sender) {
    EXPECT_EQ(sender, book.get());
    ++changes;
  });
  book->SetPageIndex(2);
  EXPECT_EQ(DescribeNotebook(*book), "A,B,[C]");
  book->SetPageIndex(2);   // shown already
  book->SetPageIndex(3);   // no such page
  book->SetPageIndex(-1);  // no such page
  EXPECT_EQ(book->PageIndex(), 2);
  // One real change, 0 to 2; the repeated index and the two out of range neither raise nor emit.
  EXPECT_EQ(changes, 1);

  // Qt holds back the resize event of a hidden widget until it is shown, so show() comes before
  // resize().
  book->show();
  book->resize(300, 200);
  EXPECT_EQ(book->Pages()[2]->geometry(), QRect(0, 0, 300, 200));
}

TEST(AdvNotebooks, PageListEditsKeepTheShownPage) {
  // Each case starts from A,B,C with page `shown` visible. Move exchanges two pages, so Move(0, 2)
  // gives C,B,A and not B,C,A, and the index follows the shown page. An inserted or added page
  // becomes the shown one. After Delete the index is 0 in all three cases, even where the shown
  // page C survives the removal of B.
  struct Case {
    const char* what;
    int shown;
    void (*edit)(TAdvPageAccess&);
    const char* after;
    int index;
  } cases[] = {
      {"exchange", 0, [](TAdvPageAccess& p) { p.Move(0, 2); }, "C,B,[A]", 2},
      {"exchange back", 2, [](TAdvPageAccess& p) { p.Move(0, 2); }, "[C],B,A", 0},
      {"insert before shown", 0, [](TAdvPageAccess& p) { p.Insert(0, QStringLiteral("N")); },
       "[N],A,B,C", 0},
      {"insert at end", 1, [](TAdvPageAccess& p) { p.Add(QStringLiteral("N")); }, "A,B,C,[N]", 3},
      {"delete shown first", 0, [](TAdvPageAccess& p) { p.Delete(0); }, "[B],C", 0},
      {"delete shown last", 2, [](TAdvPageAccess& p) { p.Delete(2); }, "[A],B", 0},
      {"delete before shown", 2, [](TAdvPageAccess& p) { p.Delete(1); }, "[A],C", 0},
      {"clear and add", 1,
       [](TAdvPageAccess& p) {
         p.Clear();
         p.Add(QStringLiteral("X"));
       },
       "[X]", 0},
      {"rename", 1, [](TAdvPageAccess& p) { p.Put(1, QStringLiteral("b")); }, "A,[b],C", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto book = MakeBook();
    book->SetPageIndex(c.shown);
    c.edit(book->PageAccess());
    EXPECT_EQ(DescribeNotebook(*book), c.after);
    EXPECT_EQ(book->PageIndex(), c.index);
  }
}

TEST(AdvNotebooks, ClearLeavesNoPage) {
  auto book = MakeBook();
  // A QPointer turns null when its object is destroyed, which proves that Clear deletes the page
  // at once and doesn't just take it out of the list.
  QPointer<TAdvPage> page = book->Pages()[0];
  book->PageAccess().Clear();
  EXPECT_EQ(book->PageAccess().GetCount(), 0);
  EXPECT_EQ(book->PageIndex(), -1);
  EXPECT_TRUE(page.isNull());
}

TEST(AdvNotebooks, BadIndexesRaise) {
  auto book = MakeBook();
  TAdvPageAccess& pages = book->PageAccess();
  // Three pages make 0 to 2 the valid indexes for reading, so 3 and -1 lie just outside.
  EXPECT_THROW(pages.Get(3), EAdvanced);
  EXPECT_THROW(pages.GetObject(-1), EAdvanced);
  EXPECT_THROW(pages.Put(3, QString()), EAdvanced);
  EXPECT_THROW(pages.Delete(3), EAdvanced);
  EXPECT_THROW(pages.Insert(4, QString()), EAdvanced);
  try {
    pages.Move(0, 5);
    ADD_FAILURE() << "no exception";
  } catch (const EAdvanced& e) {
    // The message names the operation and the offending index: 0 is valid, so 5 is reported.
    EXPECT_EQ(e.Message(), "(Move): List index out of bounds (5)");
  }
  EXPECT_EQ(DescribeNotebook(*book), "[A],B,C");
}

TEST(AdvNotebooks, FocusMovesToTheNewPagesFirstControl) {
  QWidget form;
  auto* book = new TAdvNotebook(&form);
  book->PageAccess().Add(QStringLiteral("Second"));
  book->SetPageIndex(0);
  auto* first_edit = new QLineEdit(book->Pages()[0]);
  auto* second_edit = new QLineEdit(book->Pages()[1]);
  auto* outside = new QLineEdit(&form);
  // Below the notebook, which is 150 high by default, so the two don't overlap.
  outside->move(0, 160);
  form.show();
  form.activateWindow();
  QApplication::processEvents();

  first_edit->setFocus();
  book->SetPageIndex(1);
  // focusWidget() gives the form's own focus child, which doesn't depend on the window system
  // having activated the form.
  EXPECT_EQ(form.focusWidget(), second_edit);

  // Focus outside the notebook stays where it is.
  outside->setFocus();
  book->SetPageIndex(0);
  EXPECT_EQ(form.focusWidget(), outside);
}

TEST(AdvNotebooks, ShowControlShowsThePageHoldingIt) {
  TAdvNotebook outer;
  outer.PageAccess().Add(QStringLiteral("Second"));
  outer.SetPageIndex(0);
  auto* inner = new TAdvNotebook(outer.Pages()[1]);
  // Adding shows the new page, so the inner book stands at 1 and the next call has a page to
  // change.
  inner->PageAccess().Add(QStringLiteral("Inner second"));

  inner->ShowControl(inner->Pages()[0]);
  EXPECT_EQ(inner->PageIndex(), 0);
  EXPECT_EQ(outer.PageIndex(), 0);

  QLineEdit elsewhere;
  inner->ShowControl(&elsewhere);  // not a page: the outer notebook shows this one's page
  EXPECT_EQ(outer.PageIndex(), 1);
}

}  // namespace
