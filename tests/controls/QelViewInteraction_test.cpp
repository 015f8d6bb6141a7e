/*
 * Drives a shown view with the mouse, key, wheel, drag and context menu events Qt would deliver,
 * and checks the resulting selection, scrolling, callbacks and cursor. Mouse and drop events go to
 * the viewport, whose coordinates the fixture's CellCenter returns, while keys go to the view
 * itself. Tests that need links paint first, because painting is what records the link regions
 * that clicks are matched against. Time, drag execution and file services are replaced where a
 * test would otherwise depend on the real clock, a native drag loop or the desktop.
 */
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "QelViewTesting.h"
#include "controls/HTMLRegions.h"
#include "controls/QelHints.h"
#include "controls/QelImageLists.h"
#include "controls/QelViewDragObjects.h"
#include "foundation/widgets/QtUiServices.h"

namespace {

QWidget* Port(TQelViewFixture& f) { return f.view->viewport(); }

void Click(TQelViewFixture& f, QPoint at, Qt::KeyboardModifiers keys = {}) {
  QTest::mouseClick(Port(f), Qt::LeftButton, keys, at);
}

TEST(QelViewInteraction, PageDownGoesToTheLastVisibleRowThenAPageOn) {
  TQelViewFixture f(100);
  f.view->setFocus();
  // From here the focus goes to the last wholly visible row, then on by page - 2 rows. If rows are
  // 16 pixels high, the page is 200 / 16 + 1 = 13, so the focus goes to 11, then 22, and the top
  // row becomes 11.
  f.view->SetItemIndex(2);
  const int32_t page = f.view->PageRows();
  QTest::keyClick(f.view.get(), Qt::Key_PageDown);
  EXPECT_EQ(f.view->ItemIndex(), page - 2);
  EXPECT_EQ(f.view->TopRow(), 0);
  QTest::keyClick(f.view.get(), Qt::Key_PageDown);
  EXPECT_EQ(f.view->ItemIndex(), 2 * page - 4);
  EXPECT_EQ(f.view->TopRow(), page - 2);
  EXPECT_TRUE(f.view->IsSelected(2 * page - 4));
  EXPECT_EQ(f.view->Selected().Count(), 1);
  // Keypad digits act as the keys they carry: 7 Home, 1 End, 8 Up.
  QTest::keyClick(f.view.get(), Qt::Key_7, Qt::KeypadModifier);
  EXPECT_EQ(f.view->ItemIndex(), 0);
  QTest::keyClick(f.view.get(), Qt::Key_1, Qt::KeypadModifier);
  EXPECT_EQ(f.view->ItemIndex(), 99);
  QTest::keyClick(f.view.get(), Qt::Key_8, Qt::KeypadModifier);
  EXPECT_EQ(f.view->ItemIndex(), 98);
  EXPECT_TRUE(f.view->IsRowVisible(98));
}

TEST(QelViewInteraction, EveryKeyEndsWithOneSelectForTheFocusedRow) {
  TQelViewFixture f(100);
  f.view->SetMultiSelect(true);
  f.view->setFocus();
  f.view->SetItemIndex(5);
  // Left and Escape move nothing yet still report row 5. Down reports 6 without a "-5", since the
  // whole key press is one update, and Up brings the focus back to 5, where the Shift range below
  // starts.
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Escape, Qt::Key_Down, Qt::Key_Up}) {
    f.events.clear();
    QTest::keyClick(f.view.get(), key);
    EXPECT_EQ(f.events, "+" + std::to_string(f.view->ItemIndex())) << key;
  }
  f.events.clear();
  QTest::keyClick(f.view.get(), Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(f.events, "+5+99");              // the Shift key's own press, then End's
  EXPECT_EQ(f.view->Selected().Count(), 1);  // one range 5..99
  EXPECT_EQ(f.view->Selected().Cardinality(), 95);
}

TEST(QelViewInteraction, LinksFireWhenPressedAndReleasedOnTheSameOne) {
  TQelViewFixture f(100);
  f.caption = [](int32_t row, int32_t column) -> std::string {
    if (column != 0) return "plain";
    return row == 1 ? "<a Import>Import</a>" : "<a Edit>Edit</a>";
  };
  std::vector<std::string> links;
  f.view->OnLink = [&](TQelView*, int32_t row, const std::string& link) {
    links.push_back(std::to_string(row) + link);
  };
  // The regions exist only after a paint, so without this the search below would find no link.
  f.Paint();
  auto center = [&](int32_t row) {
    for (int32_t i = 0; i < f.view->Regions()->Count(); ++i) {
      // A link belongs to the row whose band, from its top to the next row's top, holds the
      // region's whole height.
      const TRect r = f.view->Regions()->GetRegion(i)->Rect;
      if (r.top >= f.view->GetItemTop(row) && r.bottom <= f.view->GetItemTop(row + 1))
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // A point outside the viewport, so a link that was not found makes the checks below fail
    // instead of hitting something by chance.
    return QPoint(-100, -100);
  };
  // Cursors: the hand over a link, the split over a column edge.
  QTest::mouseMove(Port(f), center(1));
  EXPECT_EQ(Port(f)->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(Port(f), f.CellCenter(1, 2));
  EXPECT_EQ(Port(f)->cursor().shape(), Qt::ArrowCursor);
  // Column 0 ends at x 100, and y 5 lies within the 18 pixel header, where column edges can be
  // grabbed.
  QTest::mouseMove(Port(f), QPoint(100, 5));
  EXPECT_EQ(Port(f)->cursor().shape(), Qt::SplitHCursor);
  // The handler gets the link's name without the leading "a" of its tag, so row 1 logs "1Import".
  Click(f, center(1));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], "1Import");
  // Both points are on links, but on different ones, so neither link is followed and the count
  // stays at 1.
  QTest::mousePress(Port(f), Qt::LeftButton, {}, center(1));
  QTest::mouseRelease(Port(f), Qt::LeftButton, {}, center(2));
  EXPECT_EQ(links.size(), 1u);
}

// A mouse event of the left button at `at` in `port`, stamped `time` on the
// mouse events' clock.
void SendLeftMouseAt(QWidget* port, QEvent::Type type, QPoint at, quint64 time) {
  // Qt reports the buttons still held after the event, so a release of the only button has none.
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton, held, {});
  // The explicit stamp lets a test place clicks any distance apart without waiting.
  event.setTimestamp(time);
  QApplication::sendEvent(port, &event);
}

// A link that swaps the views: the second click of a double click on it
// lands in the view that took its place, and is no double click there.
TEST(QelViewInteraction, ADoubleClickWhoseFirstClickFollowedALinkIsNone) {
  // Read from the platform's settings, since the length of a double click differs between systems.
  const auto interval =
      static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  struct TCase {
    const char* what;
    quint64 after;
    bool double_click;
  };
  const TCase cases[] = {{"the second click of the link's", 50, false},
                         {"later than a double click's interval", interval + 1, true}};
  quint64 time = 1000000;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TQelViewFixture list(10);
    list.caption = [](int32_t, int32_t column) -> std::string {
      return column == 0 ? "<a Down>Down</a>" : "plain";
    };
    list.Paint();
    ASSERT_GT(list.view->Regions()->Count(), 0);
    const TRect link = list.view->Regions()->GetRegion(0)->Rect;
    const QPoint at((link.left + link.right) / 2, (link.top + link.bottom) / 2);
    TQelViewFixture rows(10);
    int followed = 0;
    int double_clicks = 0;
    list.view->OnLink = [&](TQelView*, int32_t, const std::string&) {
      ++followed;
      // Hiding the view inside its own link handler imitates a page change, after which the next
      // click lands in another view.
      list.view->hide();
    };
    rows.view->OnDblClick = [&](TQelView*) { ++double_clicks; };
    // Ten intervals between the cases keep the first one's clicks from pairing with the second's.
    // With an interval of 400, the release comes at 1004010 in the first case and its double click
    // at 1004060; in the second they are 1008010 and 1008411, one past the interval.
    time += 10 * interval;
    SendLeftMouseAt(Port(list), QEvent::MouseButtonPress, at, time);
    SendLeftMouseAt(Port(list), QEvent::MouseButtonRelease, at, time + 10);
    SendLeftMouseAt(Port(rows), QEvent::MouseButtonDblClick, rows.CellCenter(1, 1),
                    time + 10 + c.after);
    EXPECT_EQ(followed, 1);
    EXPECT_EQ(double_clicks, c.double_click ? 1 : 0);
    // The pair is used up: the next double click counts.
    SendLeftMouseAt(Port(rows), QEvent::MouseButtonDblClick, rows.CellCenter(1, 1),
                    time + 20 + c.after);
    // The first case goes from 0 to 1 and the second from 1 to 2: a followed link cancels one
    // double click at most, not those after it.
    EXPECT_EQ(double_clicks, c.double_click ? 2 : 1);
  }
}

TEST(QelViewInteraction, HintsOnlyForCutOffCellsOfHintColumns) {
  TQelViewFixture f(100);
  f.caption = [](int32_t, int32_t column) -> std::string {
    return column == 1 ? "fits" : "a caption far too long to fit a column a hundred pixels wide";
  };
  // The columns now cover the three outcomes: column 0 is cut off and may hint, column 1 fits, and
  // column 2 is cut off but has its hints turned off.
  f.view->Columns()->GetColumn(2)->Hint = false;
  f.Paint();
  QTest::mouseMove(Port(f), f.CellCenter(3, 1));
  EXPECT_FALSE(f.view->Hint()->Visible());
  QTest::mouseMove(Port(f), f.CellCenter(3, 0));
  EXPECT_TRUE(f.view->Hint()->Visible());
  EXPECT_EQ(f.view->Hint()->Text, "a caption far too long to fit a column a hundred pixels wide");
  QTest::mouseMove(Port(f), f.CellCenter(3, 2));
  EXPECT_FALSE(f.view->Hint()->Visible());
  // Leaving the view takes the hint away.
  QTest::mouseMove(Port(f), f.CellCenter(4, 0));
  EXPECT_TRUE(f.view->Hint()->Visible());
  // The leave event is sent by hand, to the viewport, because the test has no real pointer that
  // could move out of the view.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Port(f), &leave);
  EXPECT_FALSE(f.view->Hint()->Visible());
}

TEST(QelViewInteraction, ClicksBelowTheRows) {
  for (bool always : {false, true}) {
    SCOPED_TRACE(always);
    TQelViewFixture f(3);
    f.view->AlwaysSelected = always;
    Click(f, f.CellCenter(1, 0));
    EXPECT_EQ(f.view->ItemIndex(), 1);
    f.events.clear();
    // Three rows leave most of the body empty, and 2 pixels above its bottom is still body, not
    // footer.
    Click(f, QPoint(50, f.view->Layout().BodyRect().bottom - 2));
    EXPECT_EQ(f.view->ItemIndex(), always ? 1 : -1);
    EXPECT_EQ(f.view->IsSelected(1), always);
    // The string "-1+-1" reads as row 1 deselected, then row -1, meaning no row, selected. With
    // AlwaysSelected the click changes nothing, so nothing is logged.
    EXPECT_EQ(f.events, always ? "" : "-1+-1");
  }
}

TEST(QelViewInteraction, ShiftAndCtrlClicksExtendTheSelection) {
  TQelViewFixture f(100);
  f.view->SetMultiSelect(true);
  Click(f, f.CellCenter(2, 1));
  Click(f, f.CellCenter(5, 1), Qt::ShiftModifier);
  // The Shift click selects 2..5, four rows; the Ctrl click then adds row 8 as the fifth without
  // dropping them.
  EXPECT_EQ(f.view->Selected().Cardinality(), 4);
  Click(f, f.CellCenter(8, 1), Qt::ControlModifier);
  EXPECT_EQ(f.view->Selected().Cardinality(), 5);
  EXPECT_EQ(f.view->ItemIndex(), 8);
  Click(f, f.CellCenter(3, 1), Qt::ControlModifier);
  EXPECT_FALSE(f.view->IsSelected(3));
}

TEST(QelViewInteraction, TypingFindsWithinASecond) {
  TQelViewFixture f(100);
  int64_t now = 10000;
  f.view->SetTypeSearchTicks([&] { return now; });
  std::vector<std::string> asked;
  f.view->OnFind = [&](TQelView*, const std::string& text, int32_t& row) {
    asked.push_back(text);
    // The row found depends on the length of the text, so the focus also shows what was searched:
    // "ab" leads to 42 and the final "c" to 41.
    row = 40 + static_cast<int32_t>(text.size());
    return true;
  };
  f.view->setFocus();
  QTest::keyClick(f.view.get(), Qt::Key_A, {}, 0);
  now += 500;
  QTest::keyClick(f.view.get(), Qt::Key_B);
  // Just over a second since the last key, so "c" starts a new text instead of making "abc".
  now += 1001;
  QTest::keyClick(f.view.get(), Qt::Key_C);
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "ab", "c"}));
  EXPECT_EQ(f.view->ItemIndex(), 41);
  EXPECT_TRUE(f.view->IsRowVisible(41));
  EXPECT_EQ(f.view->Selected().Cardinality(), 1);
}

TEST(QelViewInteraction, DoubleClickOnAnEdgeSizesTheColumn) {
  TQelViewFixture f(100);
  f.caption = [](int32_t, int32_t c) -> std::string { return c == 0 ? "x" : "y"; };
  const QFontMetrics metrics(f.view->font());
  // One pixel left of the edge at 100 still counts as the edge of column 0.
  QTest::mouseDClick(Port(f), Qt::LeftButton, {}, QPoint(99, 5));
  // The captions are a single letter, so the header is the widest text and decides the width, with
  // 9 pixels added around it.
  const int32_t header = metrics.horizontalAdvance(QStringLiteral("H0"));
  EXPECT_NEAR(f.view->Columns()->GetColumn(0)->Width, header + 9, 2);
  EXPECT_TRUE(f.view->Columns()->GetColumn(0)->UserSized);
}

TEST(QelViewInteraction, DraggingEdgesResizesColumns) {
  TQelViewFixture f(100);
  int32_t resized = 0;
  f.view->OnColumnResize = [&](TQelView*, TQelColumn*) { ++resized; };
  QTest::mousePress(Port(f), Qt::LeftButton, {}, QPoint(199, 5));
  // The move names no button of its own but lists the left one as held, which is how Qt describes
  // a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(250, 5), Port(f)->mapToGlobal(QPointF(250, 5)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Port(f), &move);
  QTest::mouseRelease(Port(f), Qt::LeftButton, {}, QPoint(250, 5));
  // Column 1 starts at x 100, so dropping its edge at 250 gives 152, and the three columns
  // together 100 + 152 + 100 = 352.
  EXPECT_EQ(f.view->Columns()->GetColumn(1)->Width, 250 - 100 + 2);
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(f.view->TotalWidth(), 352);
  // A click on a header cell (not on an edge) is a column click.
  TQelColumn* clicked = nullptr;
  f.view->OnColumnClick = [&](TQelView*, TQelColumn* column) { clicked = column; };
  Click(f, QPoint(50, 5));
  EXPECT_EQ(clicked, f.view->Columns()->GetColumn(0));
  EXPECT_EQ(resized, 1);
  // The width is the user's: fitting to the contents leaves it.
  EXPECT_TRUE(f.view->Columns()->GetColumn(1)->UserSized);
  EXPECT_FALSE(f.view->Columns()->GetColumn(0)->UserSized);
  // Column 0 still has the width set by the program, so it shrinks to its short captions.
  f.view->FitColumnsToContents();
  EXPECT_EQ(f.view->Columns()->GetColumn(1)->Width, 152);
  EXPECT_LT(f.view->Columns()->GetColumn(0)->Width, 100);
}

TEST(QelViewInteraction, KeyboardMenuOpensAtTheFocusedRow) {
  TQelViewFixture f(100);
  QMenu menu;
  menu.addAction(QStringLiteral("Open"));
  f.view->SetPopupMenu(&menu);
  f.view->SetTopRow(10);
  f.view->SetItemIndex(12);
  const int32_t rh = f.view->RowHeight();
  // Row 12 is the third row shown from top row 10, and the header is counted as one more row. With
  // 16 pixel rows y is 48 + 8 = 56, inside row 12, which spans 50 to 66.
  EXPECT_EQ(f.view->KeyboardMenuPoint(), QPoint(3, 3 * rh + rh / 2));
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                          Port(f)->mapToGlobal(QPoint(0, 0)));
  QApplication::sendEvent(Port(f), &event);
  EXPECT_TRUE(event.isAccepted());
  EXPECT_EQ(menu.property("PopupComponent").value<QObject*>(), f.view.get());
  menu.hide();
}

TEST(QelViewInteraction, AutomaticDragOfTheSelectionAndItsRelease) {
  TQelViewFixture f(100);
  f.view->SetMultiSelect(true);
  f.view->DragMode = TQelDragMode::Automatic;
  int32_t drags = 0;
  const QWidget* source = nullptr;
  // Takes the place of running the drag, which would block until a drop, and notes which view the
  // dragged data names as its source.
  f.view->ExecDrag = [&](QDrag& drag) {
    ++drags;
    if (const TQelViewDragObject* data = TQelViewDragObject::Of(drag.mimeData()))
      source = data->Source();
    return Qt::CopyAction;
  };
  f.view->SelectRange(2, 6);
  const QPoint from = f.CellCenter(4, 1);
  QTest::mousePress(Port(f), Qt::LeftButton, {}, from);
  // A press on a selected row must not reduce the selection yet, or the drag would carry only that
  // row. Focus moves at once; the selection waits for the release.
  EXPECT_EQ(f.view->Selected().Cardinality(), 5);  // kept for the drag
  EXPECT_EQ(f.view->ItemIndex(), 4);
  // Three times the platform's drag distance, so the move is certain to count as a drag.
  const QPoint to = from + QPoint(0, 3 * QApplication::startDragDistance());
  QMouseEvent move(QEvent::MouseMove, QPointF(to), Port(f)->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Port(f), &move);
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(source, f.view.get());
  // The release posted at the drag's end runs the release's rule.
  QCoreApplication::processEvents();
  EXPECT_FALSE(f.view->Dragging());

  // A press and release without moving: no drag, and the row alone stays.
  f.view->SelectRange(2, 6);
  // This time the release arrives without a drag, so the reduction put off at the press takes
  // place.
  Click(f, from);
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(f.view->Selected().Cardinality(), 1);
  EXPECT_TRUE(f.view->IsSelected(4));
}

TEST(QelViewInteraction, DropsOfFilesAndOfViews) {
  TQtUiServices services;
  // The drop handler reads the file names through the global services, so they are replaced for
  // this part and put back before the local object goes away.
  TUiServices* saved = SetUiServices(&services);
  TQelViewFixture f(10);
  f.view->SetAcceptFiles(true);
  std::vector<std::string> files;
  f.view->OnDropFiles = [&](TQelView*, TDropHandle drop) {
    for (int32_t i = 0; i < UiServices().DroppedFileCount(drop); ++i)
      files.push_back(UiServices().DroppedFile(drop, i));
  };
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/access.log"))});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Port(f), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Port(f), &drop);
  EXPECT_EQ(files, std::vector<std::string>{"/tmp/access.log"});
  SetUiServices(saved);

  // Another view's drag: offered to OnDragOver with its source view.
  TQelView other;
  TQelViewDragObject drag(&other);
  QWidget* over = nullptr;
  QWidget* dropped = nullptr;
  // Accepting files does not extend to drags from views; those need an OnDragOver handler that
  // returns true.
  QDragEnterEvent refused(QPoint(50, 50), Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Port(f), &refused);
  EXPECT_FALSE(refused.isAccepted());  // no OnDragOver
  f.view->OnDragOver = [&](TQelView*, QWidget* source, QPoint) {
    over = source;
    return true;
  };
  f.view->OnDragDrop = [&](TQelView*, QWidget* source, QPoint) { dropped = source; };
  QDragEnterEvent taken(QPoint(50, 50), Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Port(f), &taken);
  EXPECT_TRUE(taken.isAccepted());
  QDropEvent view_drop(QPointF(50, 50), Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Port(f), &view_drop);
  EXPECT_EQ(over, &other);
  EXPECT_EQ(dropped, &other);
}

// Every row gets state image 0 (12 x 12, `state`) and row image 0 (16 x 16,
// `image`); the lists must outlive the view's use.
void GiveRowImages(TQelViewFixture& f, TQelImageList& states, TQelImageList& images,
                   Qt::GlobalColor state, Qt::GlobalColor image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(state);
  states.Add(pixmap);
  pixmap.fill(image);
  images.Add(pixmap);
  f.view->SetStates(&states);
  f.view->SetImages(&images);
  // The fixture's handler is copied before it is replaced, so that the new one can call it for the
  // captions without calling itself. Only Image is set: State is left at its default, which
  // already shows image 0.
  auto fill = f.view->OnData;
  f.view->OnData = [fill](TQelView* view, int32_t row, TQelItem& item) {
    fill(view, row, item);
    item.Image = 0;
  };
}

TEST(QelViewInteraction, StateAndRowImagesAreClickedOnTheirOwn) {
  TQelViewFixture f(20);
  TQelImageList states(12, 12);
  TQelImageList images(16, 16);
  GiveRowImages(f, states, images, Qt::red, Qt::red);
  std::string clicks;
  f.view->OnStateClick = [&](TQelView*, int32_t row) { clicks += "s" + std::to_string(row); };
  f.view->OnImageClick = [&](TQelView*, int32_t row) { clicks += "i" + std::to_string(row); };
  f.view->OnImageDblClick = [&](TQelView*, int32_t row) { clicks += "I" + std::to_string(row); };
  const TRect state = f.view->GetStateRect(3);
  const TRect image = f.view->GetImageRect(3);
  EXPECT_EQ(state.left, 1);
  // A margin of 3, the state image's 12 and a gap of 3 put the row image at x 18.
  EXPECT_EQ(image.left, 3 + 12 + 3);
  EXPECT_EQ(image.top, f.view->GetItemTop(3) + (f.view->RowHeight() - 16) / 2);
  auto center = [](const TRect& r) {
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  Click(f, center(state));
  Click(f, center(image));
  QTest::mouseDClick(Port(f), Qt::LeftButton, {}, center(image));
  f.view->setFocus();
  QTest::keyClick(f.view.get(), Qt::Key_Space);
  // In order: the click on the state image, the click on the row image, its double click as a
  // capital I, and Space, which acts as a state click on the focused row 3.
  EXPECT_EQ(clicks, "s3i3I3s3");
  // A row whose data event sets no image has no image rectangle.
  f.view->OnData = [](TQelView*, int32_t, TQelItem& item) { item.State = -1; };
  EXPECT_TRUE(IsRectEmpty(f.view->GetStateRect(3)));
  EXPECT_TRUE(IsRectEmpty(f.view->GetImageRect(3)));
}

TEST(QelViewInteraction, StateAndRowImagesStayVisibleUnderTheFirstCaption) {
  TQelViewFixture f(20);
  TQelImageList states(12, 12);
  TQelImageList images(16, 16);
  GiveRowImages(f, states, images, Qt::red, Qt::blue);
  const QImage shown = Port(f)->grab().toImage();
  auto center = [](const TRect& r) {
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  // Two colours tell the images apart, and the centres would show neither if the first cell's
  // background were painted over them.
  EXPECT_EQ(QColor(shown.pixel(center(f.view->GetStateRect(3)))), QColor(Qt::red));
  EXPECT_EQ(QColor(shown.pixel(center(f.view->GetImageRect(3)))), QColor(Qt::blue));
}

TEST(QelViewInteraction, CtrlWheelChangesTheFontSize) {
  TQelViewFixture f(100);
  QFont font = f.view->font();
  font.setPointSize(6);
  f.view->setFont(font);
  for (int i = 0; i < 3; ++i) {
    QWheelEvent wheel(QPointF(50, 50), Port(f)->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Port(f), &wheel);
  }
  // Turning the wheel up with Ctrl makes the font smaller: the first notch goes from 6 to 5, and
  // the other two leave it there, at the lower limit.
  EXPECT_EQ(f.view->font().pointSize(), 5);
  // One notch down without Ctrl scrolls by the number of lines set on the platform.
  QWheelEvent down(QPointF(50, 50), Port(f)->mapToGlobal(QPointF(50, 50)), QPoint(),
                   QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Port(f), &down);
  EXPECT_EQ(f.view->TopRow(), QApplication::wheelScrollLines());
}

}  // namespace
