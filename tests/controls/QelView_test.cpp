#include "controls/QelView.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <QScrollBar>
#include <gtest/gtest.h>

#include "QelViewTesting.h"
#include "controls/HTMLRegions.h"
#include "controls/QelImageLists.h"
#include "foundation/widgets/QtGuards.h"

namespace {

TEST(QelView, LaysOutRowsBetweenHeaderAndFooter) {
  TQelViewFixture f(100);
  const TQelViewLayout& layout = f.view->Layout();
  EXPECT_EQ(layout.HeaderRect().top, 0);
  EXPECT_EQ(layout.BodyRect().top, 18);
  EXPECT_EQ(layout.BodyRect().bottom, 218);
  EXPECT_EQ(f.view->PageRows(), 200 / f.view->RowHeight() + 1);
  EXPECT_TRUE(f.view->verticalScrollBar()->isVisible());
  EXPECT_EQ(f.view->verticalScrollBar()->maximum(), 100 - f.view->PageRows() + 1);

  // All rows fit: with RowHeightMax they grow to fill the body.
  f.view->SetItemCount(3);
  f.view->SetRowHeightMax(40);
  EXPECT_EQ(f.view->RowHeight(), 40);
  f.view->SetRowHeightMax(0);
  EXPECT_LT(f.view->RowHeight(), 40);
  EXPECT_EQ(f.view->verticalScrollBar()->maximum(), 0);

  TQelViewFixture themed(100, true);
  themed.view->Columns()->GetColumn(1)->Order = TQelSortOrder::Descending;
  themed.Paint();  // the themed parts and the sort arrow
  if (themed.view->Layout().in.themed) {
    EXPECT_EQ(themed.view->Layout().BodyRect().top, 20);
  }
  // Themes switched off: the next theme change draws classically.
  SetThemesEnabled(false);
  QEvent change(QEvent::StyleChange);
  QApplication::sendEvent(themed.view.get(), &change);
  EXPECT_FALSE(themed.view->Layout().in.themed);
  EXPECT_EQ(themed.view->Layout().BodyRect().top, 18);
}

TEST(QelView, ScrollBarsScrollRowsAndPixels) {
  TQelViewFixture f(100);
  f.view->Columns()->GetColumn(2)->Width = 300;  // 500 wide in a 400 wide view
  f.view->UpdateScrollBars();
  f.view->verticalScrollBar()->setValue(10);
  EXPECT_EQ(f.view->TopRow(), 10);
  EXPECT_EQ(f.view->horizontalScrollBar()->singleStep(), 4);
  f.view->horizontalScrollBar()->setValue(30);
  EXPECT_EQ(f.view->ScrollX(), 30);
  EXPECT_EQ(f.view->ColumnAtX(f.CellCenter(0, 1).x() + f.view->ScrollX()), 1);
  f.view->MakeVisible(60);
  EXPECT_EQ(f.view->TopRow(), 60 - f.view->PageRows() + 2);
  EXPECT_EQ(f.view->verticalScrollBar()->value(), f.view->TopRow());
}

TEST(QelView, PaintAsksOnlyForTheVisibleRows) {
  for (int32_t count : {100, 1000000}) {
    SCOPED_TRACE(count);
    TQelViewFixture f(count);
    for (int32_t top : {0, count / 2, count}) {
      f.view->SetTopRow(top);
      f.Paint();
      const int32_t first = f.view->TopRow();
      const int32_t last = std::min(count - 1, first + f.view->PageRows() + 1);
      ASSERT_FALSE(f.asked.empty());
      EXPECT_EQ(f.asked.front(), first);
      EXPECT_EQ(f.asked.back(), last);
      EXPECT_EQ(f.data_calls, last - first + 1);
    }
  }
}

TEST(QelView, RowImagesStayVisibleBesideTheFirstCaption) {
  TQelViewFixture f(3);
  TQelImageList states(16, 16);
  TQelImageList images(16, 16);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  QPixmap blue(16, 16);
  blue.fill(Qt::blue);
  states.Add(red);
  images.Add(blue);
  f.view->SetStates(&states);
  f.view->SetImages(&images);
  const auto data = f.view->OnData;
  f.view->OnData = [&](TQelView* sender, int32_t row, TQelItem& item) {
    data(sender, row, item);
    item.State = 0;
    item.Image = 0;
  };
  f.view->UpdateScrollBars();
  QImage image(f.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  f.view->viewport()->render(&image);
  const int32_t middle = f.view->GetItemTop(1) + f.view->RowHeight() / 2;
  // State image from x 3, row image after it and 3 more pixels.
  EXPECT_EQ(QColor(image.pixel(3 + 8, middle)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(3 + 16 + 3 + 8, middle)), QColor(Qt::blue));
  f.view->SetStates(nullptr);
  f.view->SetImages(nullptr);
}

TEST(QelView, AScrollBarGoesWhenItsRangeDoes) {
  TQelViewFixture f(100);
  EXPECT_TRUE(f.view->verticalScrollBar()->isVisible());
  f.view->SetItemCount(3);
  f.view->UpdateScrollBars();
  QCoreApplication::processEvents();
  EXPECT_FALSE(f.view->verticalScrollBar()->isVisible());
  // A bar a person can reach is named for screen readers.
  EXPECT_EQ(f.view->horizontalScrollBar()->accessibleName(), QStringLiteral("Horizontal scroll bar"));
  EXPECT_EQ(f.view->verticalScrollBar()->accessibleName(), QStringLiteral("Vertical scroll bar"));
}

// A row's image sits left of its first caption; the first cell's background
// must not paint over it.
TEST(QelView, ARowsImageShowsBesideItsFirstCaption) {
  TQelViewFixture f(3);
  TQelImageList images(16, 16);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  images.Add(red);
  f.view->SetImages(&images);
  const auto data = f.view->OnData;
  f.view->OnData = [&data](TQelView* view, int32_t row, TQelItem& item) {
    data(view, row, item);
    item.Image = row == 1 ? 0 : -1;
  };
  f.view->UpdateLayout();
  QImage image(f.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  f.view->viewport()->render(&image);
  struct Case {
    int32_t row;
    bool red;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const int32_t y = f.view->GetItemTop(c.row) + f.view->RowHeight() / 2;
    EXPECT_EQ(image.pixelColor(3 + 8, y) == QColor(Qt::red), c.red);
  }
  f.view->SetImages(nullptr);
}

TEST(QelView, ShrinkingTheCountKeepsTheRowsBelowIt) {
  TQelViewFixture f(10);
  f.view->Select(3);
  f.view->Select(7);
  f.view->SetItemIndex(7);
  f.events.clear();
  f.view->SetItemCount(5);
  EXPECT_TRUE(f.view->IsSelected(3));
  EXPECT_FALSE(f.view->IsSelected(7));
  EXPECT_EQ(f.view->ItemIndex(), 4);
  f.view->SetItemCount(0);
  EXPECT_EQ(f.view->ItemIndex(), -1);
  EXPECT_EQ(f.view->Selected().Count(), 0);
  EXPECT_EQ(f.events, "");
}

TEST(QelView, AnOnDataThatRaisesEndsThePaintAndIsReported) {
  TQelViewFixture f(100);
  std::string reported;
  TQtExceptionHandler saved =
      SetQtExceptionHandler([&](const char* where, const std::exception* error) {
        reported = std::string(where) + ": " + (error ? error->what() : "?");
      });
  f.caption = [](int32_t row, int32_t) -> std::string {
    if (row == 2) throw std::runtime_error("row 2 is gone");
    return "x";
  };
  f.Paint();
  EXPECT_EQ(f.asked.back(), 2);  // the paint stopped at the failing row
  EXPECT_EQ(reported, "TQelView.Paint: row 2 is gone");
  f.caption = nullptr;
  f.Paint();  // nothing was kept: the next paint asks again
  EXPECT_EQ(f.asked.back(), f.view->TopRow() + f.view->PageRows() + 1);
  SetQtExceptionHandler(saved);
}

TEST(QelView, LinksAreRecordedInClientCoordinates) {
  TQelViewFixture f(100);
  f.caption = [](int32_t row, int32_t column) -> std::string {
    return row == 1 && column == 1 ? "go <a Import>Import</a> now" : "plain";
  };
  f.view->SetScrollX(30);
  f.Paint();
  ASSERT_EQ(f.view->Regions()->Count(), 1);
  const THTMLRegion* region = f.view->Regions()->GetRegion(0);
  EXPECT_EQ(region->Link, "a Import");
  EXPECT_GE(region->Rect.left, 100 - 30 + 3);
  EXPECT_LE(region->Rect.right, 200 - 30 - 3);
  EXPECT_GE(region->Rect.top, f.view->GetItemTop(1));
  EXPECT_LE(region->Rect.bottom, f.view->GetItemTop(2));
}

TEST(QelView, SizesAColumnToItsWidestCell) {
  TQelViewFixture f(100);
  f.caption = [](int32_t row, int32_t) -> std::string {
    return row == 3 ? "a much longer caption than the others" : "short";
  };
  int32_t resized = -1;
  f.view->OnColumnResize = [&](TQelView*, TQelColumn* column) { resized = column->Width; };
  f.view->SizeColumnToItems(2, 0, 2);
  const int32_t narrow = f.view->Columns()->GetColumn(2)->Width;
  f.view->SizeColumnToVisible(2);
  const int32_t wide = f.view->Columns()->GetColumn(2)->Width;
  EXPECT_EQ(resized, wide);
  EXPECT_GT(wide, narrow + 50);
  const QFontMetrics metrics(f.view->font());
  // The renderer measures by per-character advances: within a few pixels.
  EXPECT_NEAR(wide - 9,
              metrics.horizontalAdvance(QStringLiteral("a much longer caption than the others")),
              8);
}

// A column narrower than its header grows to show it whole, beside the
// arrow when sorted; a wider one keeps the width the user gave it.
TEST(QelView, WidensAColumnToShowItsHeaderWhole) {
  TQelViewFixture f(10);
  const std::string header = "Download Time (hh:mm:ss)";
  const int text = QFontMetrics(f.view->font()).horizontalAdvance(QString::fromStdString(header));
  int32_t resized = 0;
  f.view->OnColumnResize = [&](TQelView*, TQelColumn*) { ++resized; };
  TQelColumn& column = *f.view->Columns()->GetColumn(1);
  column.Header = header;
  ASSERT_LT(column.Width, text);
  f.view->WidenColumnToHeader(1);
  const int32_t unsorted = column.Width;
  EXPECT_GE(unsorted, text + 6) << "3 pixels of margin a side";
  EXPECT_LE(unsorted, text + 9 + 4);
  EXPECT_EQ(resized, 1);

  column.Order = TQelSortOrder::Descending;
  f.view->WidenColumnToHeader(1);
  EXPECT_GE(column.Width, unsorted + 14) << "the arrow beside the text";
  EXPECT_EQ(resized, 2);

  column.Width = 400;
  f.view->WidenColumnToHeader(1);
  EXPECT_EQ(column.Width, 400);
  EXPECT_EQ(resized, 2);
  f.view->WidenColumnToHeader(7);  // no such column: nothing
  EXPECT_EQ(f.view->HeaderWidth(7), 0);
}

// Fitted columns show their captions whole while the view has room, share
// it when it has too little (each keeping its header), leave a column the
// user sized, read a bounded number of rows of a long list, and follow
// the view's size when asked to.
TEST(QelView, FitsColumnsToTheirContentsWithinTheView) {
  const std::string long_text = "a caption that needs more room than most";
  TQelViewFixture f(1000000);
  const QFontMetrics metrics(f.view->font());
  const int32_t text = metrics.horizontalAdvance(QString::fromStdString(long_text));
  const auto total = [&] {
    int32_t sum = 0;
    for (int32_t i = 0; i < 3; ++i) sum += f.view->Columns()->GetColumn(i)->Width;
    return sum;
  };
  const auto width = [&](int32_t c) { return f.view->Columns()->GetColumn(c)->Width; };
  const int32_t room = f.view->viewport()->width();
  ASSERT_TRUE(f.view->verticalScrollBar()->isVisible());

  // Room for all: the long caption whole, the short columns narrow; a
  // caption far down the list is not read.
  f.caption = [&](int32_t row, int32_t c) -> std::string {
    if (row == 500000) return std::string(300, 'W');
    return c == 1 && row == 5 ? long_text : "r" + std::to_string(row % 10);
  };
  f.data_calls = 0;
  f.asked.clear();
  f.view->FitColumnsToContents();
  EXPECT_LE(f.data_calls, 200);
  EXPECT_LT(*std::max_element(f.asked.begin(), f.asked.end()), 200);
  EXPECT_GE(width(1), text + 6);
  EXPECT_LT(width(0), 60);
  EXPECT_LE(total(), room);

  // Too little room: the headers stay whole and the long captions share
  // what is left, to the pixel.
  f.caption = [&](int32_t, int32_t c) -> std::string { return c == 0 ? "r" : long_text; };
  f.view->FitColumnsToContents();
  EXPECT_EQ(total(), room);
  EXPECT_GE(width(0), metrics.horizontalAdvance(QStringLiteral("H0")) + 6);
  EXPECT_LE(std::abs(width(1) - width(2)), 1);
  EXPECT_FALSE(f.view->horizontalScrollBar()->maximum() > 0);

  // A column the user sized keeps its width, and the others take the room
  // it leaves: here enough for the long caption.
  TQelColumn& sized = *f.view->Columns()->GetColumn(2);
  sized.UserSized = true;
  sized.Width = 77;
  f.view->FitColumnsToContents();
  EXPECT_EQ(width(2), 77);
  EXPECT_GE(width(1), text + 6);
  EXPECT_LE(total(), room);

  // Kept fitted: a narrower view shares its room again, a wider one gives
  // the long caption its whole width.
  f.view->KeepColumnsFitted = true;
  f.view->resize(300, 236);
  QApplication::processEvents();
  EXPECT_EQ(total(), f.view->viewport()->width());
  EXPECT_LT(width(1), text);
  f.view->resize(900, 236);
  QApplication::processEvents();
  EXPECT_GE(width(1), text + 6);
  EXPECT_EQ(width(2), 77);

  // Hidden, its size is not the one it will show with: the contents whole,
  // shared again once shown.
  f.view->resize(300, 236);
  QApplication::processEvents();
  f.view->hide();
  f.view->FitColumnsToContents();
  EXPECT_GE(width(1), text + 6);
  f.view->show();
  QApplication::processEvents();
  EXPECT_EQ(total(), f.view->viewport()->width());
}

}  // namespace
