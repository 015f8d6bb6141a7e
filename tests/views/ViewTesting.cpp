/*
 * Inspects and drives live Qt widgets for the views' tests: it looks for unnamed controls, cut
 * texts and narrow list columns, and it simulates Tab presses and column drags. The checks walk
 * the children of a screen and answer the faults as text, so an empty answer means that none was
 * found. The widths of list texts are measured here from the font and the markup, then compared
 * with the column widths the list holds. Visibility decides what is looked at, so a screen must be
 * shown before it is checked. Pictures are saved after the application's font has been set and
 * pending events have been handled.
 */
#include "tests/views/ViewTesting.h"

#include <algorithm>
#include <filesystem>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtStrings.h"

namespace view_testing {

namespace {

bool IsOperable(const QWidget& widget) {
  if (!widget.isVisible() || !widget.isEnabled()) return false;
  // These kinds count whatever their focus policy is, since a button that refuses the focus can
  // still be clicked. Other widgets count when Tab can reach them.
  if (qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
      qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractItemView*>(&widget) ||
      qobject_cast<const QAbstractSlider*>(&widget) ||
      qobject_cast<const QAbstractSpinBox*>(&widget)) {
    return true;
  }
  return (widget.focusPolicy() & Qt::TabFocus) != 0;
}

bool HasReadableName(const QWidget& widget) {
  if (!widget.accessibleName().trimmed().isEmpty()) return true;
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    QString text = button->text();
    // The '&' marks a shortcut letter and is not read out, so a button whose text is just "&"
    // counts as unnamed.
    text.remove(QLatin1Char('&'));
    return !text.trimmed().isEmpty();
  }
  return false;
}

std::string NameOf(const QWidget& widget) {
  const QString name = widget.objectName();
  return ToStdString(name.isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : name);
}

std::filesystem::path ScreenshotRoot() {
  // The environment wins over the folder compiled in, and without either the pictures go to the
  // system's temporary folder.
  const QByteArray from_ctest = qgetenv("TALLADOR_SCREENSHOTS");
  if (!from_ctest.isEmpty()) return std::filesystem::path(from_ctest.toStdString());
#ifdef TALLADOR_SCREENSHOTS_FOLDER
  return TALLADOR_SCREENSHOTS_FOLDER;
#else
  return std::filesystem::temp_directory_path() / "tallador-screenshots";
#endif
}

// Entities the views write, put back.
QString DecodedViewEntities(QString text) {
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  // This must come last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;" first would
  // turn it into "<".
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

// A header's markup as the reader sees it: tags left out, the few entities
// the views write put back.
QString SqueezedHeaderPlainText(const std::string& markup) {
  std::string plain;
  bool in_tag = false;
  for (const char c : markup) {
    // The flag is set before the character is added and cleared after it, so both brackets of a
    // tag are left out. A '<' that is never closed drops the rest of the text.
    if (c == '<') in_tag = true;
    if (!in_tag) plain += c;
    if (c == '>') in_tag = false;
  }
  return DecodedViewEntities(ToQString(plain));
}

// The width a cell's markup takes as the reader sees it: its text between
// the tags, bold from "<b>" to "</b>".
int CutCellMarkupWidth(const QFont& font, const std::string& markup) {
  QFont bold_font(font);
  bold_font.setBold(true);
  const QFontMetrics normal(font);
  const QFontMetrics bold(bold_font);
  int width = 0;
  bool in_bold = false;
  std::string run;
  // Measures the text gathered so far in the weight that applies to it, so it has to run before a
  // tag changes in_bold.
  const auto flush = [&] {
    width += (in_bold ? bold : normal).horizontalAdvance(DecodedViewEntities(ToQString(run)));
    run.clear();
  };
  for (std::size_t i = 0; i < markup.size(); ++i) {
    if (markup[i] != '<') {
      run += markup[i];
      continue;
    }
    const std::size_t end = markup.find('>', i);
    // An unclosed tag ends the measuring; the text before it is still counted by the flush after
    // the loop.
    if (end == std::string::npos) break;
    flush();
    const std::string tag = markup.substr(i + 1, end - i - 1);
    if (tag == "/b") in_bold = false;
    // The test on the first letter also takes a bold tag with attributes, and "br" is excluded so
    // that a line break does not switch to bold.
    if (tag.starts_with('b') && !tag.starts_with("br")) in_bold = true;
    i = end;
  }
  flush();
  return width;
}

// The header cell's margins (3 pixels a side) and the sort arrow's room.
constexpr int kSqueezedHeaderMargins = 6;
constexpr int kSqueezedSortArrowRoom = 14;

}  // namespace

std::vector<std::string> UnnamedControls(const QWidget& screen) {
  std::vector<std::string> unnamed;
  // The search goes through all levels below the screen, but the screen widget itself is not among
  // the results.
  const QList<QWidget*> children = screen.findChildren<QWidget*>();
  for (const QWidget* child : children) {
    // Parts of a compound control (a combo box's line edit, a view's
    // viewport "qt_scrollarea_viewport") are read through their owner.
    if (qobject_cast<const QComboBox*>(child->parentWidget()) ||
        qobject_cast<const QAbstractSpinBox*>(child->parentWidget())) {
      continue;
    }
    if (child->objectName().startsWith(QStringLiteral("qt_"))) continue;
    if (IsOperable(*child) && !HasReadableName(*child)) unnamed.push_back(NameOf(*child));
  }
  return unnamed;
}

std::vector<std::string> CutChoiceTexts(const QWidget& screen) {
  std::vector<std::string> cut;
  for (const QAbstractButton* choice : screen.findChildren<QAbstractButton*>()) {
    const bool is_choice = qobject_cast<const QCheckBox*>(choice) != nullptr ||
                           qobject_cast<const QRadioButton*>(choice) != nullptr;
    if (!is_choice || !choice->isVisible() || choice->text().isEmpty()) continue;
    // Narrower than its hint, or wide enough but clipped by a parent.
    const int shown = std::min(choice->width(), choice->visibleRegion().boundingRect().width());
    if (shown < choice->sizeHint().width()) cut.push_back(NameOf(*choice));
  }
  return cut;
}

std::vector<std::string> TabOrder(QWidget& start, int limit) {
  QWidget* window = start.window();
  window->show();
  window->activateWindow();
  // Qt gives the keyboard focus to a widget of the active window, so without this focusWidget()
  // below could be null.
  QApplication::setActiveWindow(window);
  // Pages shown just now are laid out first (a tool bar too narrow would
  // hide its buttons in its extension menu).
  QApplication::processEvents();
  start.setFocus(Qt::TabFocusReason);
  std::vector<std::string> order;
  QWidget* first = QApplication::focusWidget();
  if (!first) return order;
  order.push_back(NameOf(*first));
  for (int i = 0; i < limit; ++i) {
    // Each press goes to the widget that has the focus now, so the walk follows the real chain of
    // focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    // The walk ends when the focus is back at the first widget, which is not listed twice, or is
    // lost. A ring that never returns to the first is stopped by the limit, with at most limit + 1
    // names.
    if (!now || now == first) break;
    order.push_back(NameOf(*now));
  }
  return order;
}

std::string ListFaults(TQelView& view) {
  // Pending layout and resize events are handled first, or the rectangles and bars below could be
  // out of date.
  QApplication::processEvents();
  std::string faults;
  const auto add = [&faults](bool fault, const char* name) {
    if (fault) faults += (faults.empty() ? "" : ", ") + std::string(name);
  };
  const TRect body = view.Layout().BodyRect();
  // A body that starts below the top of the area counts as a header too, even when the columns'
  // flag is off.
  add(view.Columns()->Header || body.top != view.Layout().Area().top, "header");
  add(view.Columns()->Footer, "footer");
  add(view.verticalScrollBar()->isVisible(), "vertical bar");
  add(view.horizontalScrollBar()->isVisible(), "sideways bar");
  add(view.TopRow() != 0, "scrolled");
  // Ten rows of 20 pixels from a body top of 0 need 200, so a body that ends at 190 is reported.
  add(body.top + view.ItemCount() * view.RowHeight() > body.bottom, "rows cut");
  return faults;
}

std::vector<std::string> SqueezedColumns(const QWidget& screen) {
  std::vector<std::string> squeezed;
  for (const TQelView* view : screen.findChildren<TQelView*>()) {
    if (!view->isVisible() || !view->Columns()->Header) continue;
    const QFontMetrics metrics(view->font());
    const TQelColumns& columns = *view->Columns();
    for (int32_t i = 0; i < columns.Count(); ++i) {
      const TQelColumn& column = *columns.GetColumn(i);
      if (!column.Visible) continue;
      const QString header = SqueezedHeaderPlainText(column.Header);
      // A header text of 50 pixels needs 56 with its margins, and 70 when the column is sorted; a
      // width of 69 is then reported.
      int need = metrics.horizontalAdvance(header) + kSqueezedHeaderMargins;
      if (column.Order != TQelSortOrder::None) need += kSqueezedSortArrowRoom;
      if (column.Width < need) squeezed.push_back(NameOf(*view) + ": " + ToStdString(header));
    }
  }
  return squeezed;
}

std::vector<std::string> CutCells(const QWidget& screen) {
  std::vector<std::string> cut;
  for (TQelView* view : screen.findChildren<TQelView*>()) {
    if (!view->isVisible()) continue;
    const TQelColumns& columns = *view->Columns();
    // The first visible column also holds the row's indent and pictures, so its cells need more
    // room. It stays -1 when no column is visible.
    int32_t first_column = -1;
    for (int32_t i = 0; i < columns.Count() && first_column < 0; ++i) {
      if (columns.GetColumn(i)->Visible) first_column = i;
    }
    // The end is exclusive and one row short of the page: with a top row of 5 and 10 rows a page,
    // rows 5 to 13 are checked, or fewer when the list ends sooner.
    const int32_t last = std::min(view->ItemCount(), view->TopRow() + view->PageRows() - 1);
    for (int32_t row = view->TopRow(); row < last; ++row) {
      const TQelItem& item = view->GetItem(row);
      // A row may hold fewer captions than there are columns, so both counts bound the loop.
      for (int32_t i = 0; i < columns.Count() && i < item.Captions()->Count(); ++i) {
        const TQelColumn& column = *columns.GetColumn(i);
        if (!column.Visible) continue;
        const std::string& caption = item.Captions()->GetString(i);
        int need = CutCellMarkupWidth(view->font(), caption) + kSqueezedHeaderMargins;
        if (i == first_column) {
          // One step of indent is as wide as a row is high: an indent of 2 in rows of 20 pixels
          // takes 40. Each picture adds its width and a gap of 3.
          need += item.Indent * view->RowHeight();
          if (view->States()) need += view->States()->Width() + 3;
          if (view->Images()) need += view->Images()->Width() + 3;
        }
        if (column.Width >= need) continue;
        cut.push_back(NameOf(*view) + ": " + ToStdString(SqueezedHeaderPlainText(column.Header)) +
                      ": " + ToStdString(SqueezedHeaderPlainText(caption)));
      }
    }
  }
  return cut;
}

void DragColumnEdge(TQelView& view, int32_t column, int by) {
  const TQelColumns& columns = *view.Columns();
  // Columns start left of the viewport when the list is scrolled sideways. With widths of 80 and
  // 60 and a scroll of 20, the edge of column 1 lies at 120 and the press lands on 119, just
  // inside it. Hidden columns take no width.
  int right = -view.ScrollX();
  for (int32_t i = 0; i <= column && i < columns.Count(); ++i) {
    if (columns.GetColumn(i)->Visible) right += columns.GetColumn(i)->Width;
  }
  QWidget* port = view.viewport();
  const QPoint from(right - 1, 5);
  const QPoint to(right - 1 + by, 5);
  QTest::mousePress(port, Qt::LeftButton, {}, from);
  // The move is built by hand so that it carries the left button as held down, which makes it a
  // drag and not a hover.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), port->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  QTest::mouseRelease(port, Qt::LeftButton, {}, to);
}

std::string SaveScreenshot(QWidget& screen, const std::string& area, const std::string& name,
                           QSize size) {
  // Set before the resize and the grab, because a change of font can lay the screen out anew.
  UseScreenshotFont();
  if (screen.isWindow() && size.isValid()) screen.resize(size);
  QApplication::processEvents();
  const std::filesystem::path folder = ScreenshotRoot() / "views" / area;
  // The error code keeps this from throwing. It is not looked at, since a folder that could not be
  // made shows as a failed save below and gives the empty answer.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / (name + ".png");
  if (!screen.grab().save(QString::fromStdString(file.string()))) return {};
  return file.string();
}

void UseScreenshotFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  // Setting the font sends change events to the widgets, so it is skipped when the font is already
  // in place.
  if (QApplication::font() != font) QApplication::setFont(font);
}

}  // namespace view_testing
