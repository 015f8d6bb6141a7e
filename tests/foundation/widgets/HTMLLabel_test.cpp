/*
 * Exercises a label that draws a caption with embedded links, checking its size, link hits, hover
 * state, painting and error handling. The fixture puts a recording subclass of the label in a
 * visible host window and empties the recorded region, so that a test sees only the painting it
 * causes itself. Tests find the links through the rectangles the label reports, send mouse events
 * to their centres or set the hover link directly, and then read the state, the clicked
 * identifiers or the pixels of a grabbed picture. The caption puts Help at index 0 and Quit at
 * index 1, an order that several tests rely on.
 */
#include "foundation/widgets/HTMLLabel.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/widgets/QtGuards.h"
#include "tests/foundation/widgets/WidgetsTesting.h"

namespace {

// Records the region of every paint.
class TRecordingLabel : public THTMLLabel {
 public:
  using THTMLLabel::THTMLLabel;
  // Regions are united, so this grows over several paint events until a test empties it.
  QRegion painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    painted += event->region();
    THTMLLabel::paintEvent(event);
  }
};

// The label's right and bottom are exclusive, while QRect takes a width and a height. A rectangle
// from left 10 to right 40 becomes 30 wide, and its QRect::right() is 39.
QRect ToQRect(const THTMLRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

class HTMLLabelTest : public testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<QWidget>();
    host_->resize(400, 100);
    label_ = new TRecordingLabel(host_.get());
    label_->SetLinkColor(Qt::blue);
    label_->SetNormalColor(Qt::black);
    label_->SetHoverColor(Qt::red);
    label_->SetColor(Qt::white);
    label_->SetCaption(QStringLiteral("Click <a Help>here</a> or <a Quit>there</a> now"));
    host_->show();
    Settle();
    // Connected only after the label has settled. Each identifier is followed by a semicolon, so
    // one string shows which links were reported, how often and in what order.
    QObject::connect(label_, &THTMLLabel::OnHyperLink, label_,
                     [this](THTMLLabel* sender, const QString& id) {
                       EXPECT_EQ(sender, label_);
                       clicked_ += id + QLatin1Char(';');
                     });
  }

  // Delivers the paints still pending from showing the window, then forces one more. The region is
  // emptied last because that forced paint has just filled it; without this, the exact comparisons
  // in the hover test would include the whole label.
  void Settle() {
    label_->painted = QRegion();
    QApplication::processEvents();
    label_->repaint();
    label_->painted = QRegion();
  }

  QPoint CentreOf(const QString& id) const {
    const int index = label_->IndexOfLink(id);
    EXPECT_GE(index, 0);
    // The first rectangle is enough because the fixture's caption stays on one line, so each link
    // has a single piece.
    return ToQRect(label_->Links()[static_cast<std::size_t>(index)].rects[0]).center();
  }

  void Move(const QPoint& at) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The real mouse pointer is not involved.
    QMouseEvent move(QEvent::MouseMove, at, label_->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label_, &move);
  }

  // Pixels of `color` inside `rect` of the label's picture.
  int CountPixels(const QImage& image, const QRect& rect, QColor color) const {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      // QRect's right and bottom are the last pixels inside, hence the inclusive bounds. Only
      // exact colour matches count, so blended pixels at the edges of letters are left out.
      for (int x = rect.left(); x <= rect.right(); ++x) count += image.pixelColor(x, y) == color;
    }
    return count;
  }

  // Owns the label as well, through Qt's parent and child relation, so label_ is a plain pointer
  // that must not be deleted.
  std::unique_ptr<QWidget> host_;
  TRecordingLabel* label_ = nullptr;
  QString clicked_;
};

TEST_F(HTMLLabelTest, SizesItselfToTheCaption) {
  const QFontMetrics metrics(label_->font(), label_);
  // The text is measured in the five runs that the link borders cut it into, without the tags, and
  // the advances are added up.
  const int expected = metrics.horizontalAdvance(QStringLiteral("Click ")) +
                       metrics.horizontalAdvance(QStringLiteral("here")) +
                       metrics.horizontalAdvance(QStringLiteral(" or ")) +
                       metrics.horizontalAdvance(QStringLiteral("there")) +
                       metrics.horizontalAdvance(QStringLiteral(" now"));
  EXPECT_EQ(label_->width(), expected);
  EXPECT_EQ(label_->height(), metrics.height());

  // A right-aligned label keeps its right edge.
  label_->SetAlignment(THTMLAlignment::Right);
  const int right = label_->geometry().right();
  // The new caption is much shorter, so the label has to shrink, and the kept right edge means
  // that its left edge moves.
  label_->SetCaption(QStringLiteral("<b>x</b>"));
  EXPECT_EQ(label_->geometry().right(), right);
}

TEST_F(HTMLLabelTest, ClickOnALinkReportsItsIdentifier) {
  QTest::mouseClick(label_, Qt::LeftButton, Qt::NoModifier, CentreOf(QStringLiteral("Quit")));
  QTest::mouseClick(label_, Qt::RightButton, Qt::NoModifier, CentreOf(QStringLiteral("Help")));
  // This point lies in the plain text before the first link. Neither this click nor the right
  // click may add to the recorded identifiers.
  QTest::mouseClick(label_, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QTest::mouseClick(label_, Qt::LeftButton, Qt::NoModifier, CentreOf(QStringLiteral("Help")));
  EXPECT_EQ(clicked_, QStringLiteral("Quit;Help;"));
  EXPECT_TRUE(label_->HoverLink().isEmpty());
}

TEST_F(HTMLLabelTest, HoverTakesASecondMoveToRelease) {
  Move(CentreOf(QStringLiteral("Help")));
  EXPECT_EQ(label_->HoverLink(), QStringLiteral("Help"));
  EXPECT_EQ(label_->cursor().shape(), Qt::PointingHandCursor);

  Move(QPoint(2, 2));  // leaves the link: hover cleared, cursor kept
  EXPECT_TRUE(label_->HoverLink().isEmpty());
  EXPECT_EQ(label_->cursor().shape(), Qt::PointingHandCursor);

  Move(QPoint(3, 2));  // nothing under the mouse twice: released
  EXPECT_EQ(label_->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(HTMLLabelTest, HoverRepaintsOnlyTheOldAndNewLinks) {
  // Taken before the hover changes, since these rectangles are the exact regions expected below.
  const QRect help = ToQRect(label_->Links()[0].rects[0]);
  const QRect quit = ToQRect(label_->Links()[1].rects[0]);
  label_->SetHover(QStringLiteral("Help"));
  // SetHover only schedules its repaint; processing the events delivers it to the recorder.
  QApplication::processEvents();
  EXPECT_EQ(label_->painted, QRegion(help));

  label_->painted = QRegion();
  label_->SetHover(QStringLiteral("Quit"));
  QApplication::processEvents();
  // Help must lose its hover look and Quit must gain it, so both rectangles are painted and
  // nothing between them.
  EXPECT_EQ(label_->painted, QRegion(help) + QRegion(quit));

  label_->painted = QRegion();
  // Setting the link that is already hovered changes nothing, so no paint may follow.
  label_->SetHover(QStringLiteral("Quit"));
  QApplication::processEvents();
  EXPECT_TRUE(label_->painted.isEmpty());
}

TEST_F(HTMLLabelTest, DrawsLinksInTheirColoursAndUnderlinesTheHoverLink) {
  const QRect help = ToQRect(label_->Links()[0].rects[0]);
  const QRect quit = ToQRect(label_->Links()[1].rects[0]);
  // Covers the columns from 0 to just before the first link, which hold only the plain text "Click
  // ".
  const QRect before(0, 0, help.left(), label_->height());

  QImage image = label_->grab().toImage();
  EXPECT_GT(CountPixels(image, help, Qt::blue), 0);
  EXPECT_EQ(CountPixels(image, help, Qt::red), 0);
  EXPECT_GT(CountPixels(image, before, Qt::black), 0);
  EXPECT_EQ(CountPixels(image, before, Qt::blue), 0);

  label_->SetHover(QStringLiteral("Help"));
  image = label_->grab().toImage();
  EXPECT_TRUE(widgets_testing::SaveTestImage(image, "HTMLLabel_hover.png"));
  EXPECT_GT(CountPixels(image, help, Qt::red), 0);
  EXPECT_EQ(CountPixels(image, help, Qt::blue), 0);
  EXPECT_GT(CountPixels(image, quit, Qt::blue), 0);
  // The underline: a row of the hover link that is red from end to end.
  bool underlined = false;
  for (int y = help.top(); y <= help.bottom(); ++y) {
    // One pixel is left off at each end, so a link 30 wide needs 28 red pixels in the row. Letters
    // have gaps between them, so a row that is red throughout can only be the line.
    underlined |= CountPixels(image, QRect(help.left() + 1, y, help.width() - 2, 1), Qt::red) ==
                  help.width() - 2;
  }
  EXPECT_TRUE(underlined);
}

TEST_F(HTMLLabelTest, LayoutPutsTheTextAtTheBottom) {
  // Automatic sizing goes off first, so that the label can stay taller than its single line of
  // text.
  label_->SetAutoSize(false);
  label_->resize(label_->width(), 60);
  label_->SetLayout(TTextLayout::Bottom);
  label_->repaint();
  // The bottom is exclusive, so text that touches the lower edge of a label 60 high ends at 60.
  EXPECT_EQ(label_->Links()[0].rects[0].bottom, 60);
}

TEST_F(HTMLLabelTest, ExceptionsOfALinkHandlerStayInTheLabel) {
  std::string reported;
  TQtExceptionHandler previous =
      SetQtExceptionHandler([&](const char* where, const std::exception* error) {
        reported = std::string(where) + ": " + (error ? ExceptionText(*error) : "?");
      });
  QObject::connect(label_, &THTMLLabel::OnHyperLink, label_,
                   [](THTMLLabel*, const QString&) { throw EAdvanced("Open", "no storage"); });
  QTest::mouseClick(label_, Qt::LeftButton, Qt::NoModifier, CentreOf(QStringLiteral("Help")));
  // The handler refers to the local string, so the previous one must be back before this test
  // returns.
  SetQtExceptionHandler(previous);
  EXPECT_EQ(reported, "THTMLLabel.MouseUp: (Open): no storage");
}

TEST_F(HTMLLabelTest, WordWrapKeepsTheWidth) {
  label_->SetWordWrap(true);
  label_->resize(60, label_->height());
  label_->SetCaption(QStringLiteral("aaa bbb ccc ddd eee fff ggg"));
  EXPECT_EQ(label_->width(), 60);
  // Seven short words in 60 pixels need more than two lines; the width stays fixed and the height
  // takes up the difference.
  EXPECT_GT(label_->height(), 2 * QFontMetrics(label_->font(), label_).height());
}

}  // namespace
