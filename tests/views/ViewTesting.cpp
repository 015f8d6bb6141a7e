#include "tests/views/ViewTesting.h"

#include <filesystem>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtStrings.h"

namespace view_testing {

namespace {

bool IsOperable(const QWidget& widget) {
  if (!widget.isVisible() || !widget.isEnabled()) return false;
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
  const QByteArray from_ctest = qgetenv("TALLADOR_SCREENSHOTS");
  if (!from_ctest.isEmpty()) return std::filesystem::path(from_ctest.toStdString());
#ifdef TALLADOR_SCREENSHOTS_FOLDER
  return TALLADOR_SCREENSHOTS_FOLDER;
#else
  return std::filesystem::temp_directory_path() / "tallador-screenshots";
#endif
}

// A header's markup as the reader sees it: tags left out, the few entities
// the views write put back.
QString SqueezedHeaderPlainText(const std::string& markup) {
  std::string plain;
  bool in_tag = false;
  for (const char c : markup) {
    if (c == '<') in_tag = true;
    if (!in_tag) plain += c;
    if (c == '>') in_tag = false;
  }
  QString text = ToQString(plain);
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

// The header cell's margins (3 pixels a side) and the sort arrow's room.
constexpr int kSqueezedHeaderMargins = 6;
constexpr int kSqueezedSortArrowRoom = 14;

}  // namespace

std::vector<std::string> UnnamedControls(const QWidget& screen) {
  std::vector<std::string> unnamed;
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

std::vector<std::string> TabOrder(QWidget& start, int limit) {
  QWidget* window = start.window();
  window->show();
  window->activateWindow();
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
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (!now || now == first) break;
    order.push_back(NameOf(*now));
  }
  return order;
}

std::string ListFaults(TQelView& view) {
  QApplication::processEvents();
  std::string faults;
  const auto add = [&faults](bool fault, const char* name) {
    if (fault) faults += (faults.empty() ? "" : ", ") + std::string(name);
  };
  const TRect body = view.Layout().BodyRect();
  add(view.Columns()->Header || body.top != view.Layout().Area().top, "header");
  add(view.Columns()->Footer, "footer");
  add(view.verticalScrollBar()->isVisible(), "vertical bar");
  add(view.horizontalScrollBar()->isVisible(), "sideways bar");
  add(view.TopRow() != 0, "scrolled");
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
      int need = metrics.horizontalAdvance(header) + kSqueezedHeaderMargins;
      if (column.Order != TQelSortOrder::None) need += kSqueezedSortArrowRoom;
      if (column.Width < need) squeezed.push_back(NameOf(*view) + ": " + ToStdString(header));
    }
  }
  return squeezed;
}

std::string SaveScreenshot(QWidget& screen, const std::string& area, const std::string& name,
                           QSize size) {
  UseScreenshotFont();
  if (screen.isWindow() && size.isValid()) screen.resize(size);
  QApplication::processEvents();
  const std::filesystem::path folder = ScreenshotRoot() / "views" / area;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / (name + ".png");
  if (!screen.grab().save(QString::fromStdString(file.string()))) return {};
  return file.string();
}

void UseScreenshotFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  if (QApplication::font() != font) QApplication::setFont(font);
}

}  // namespace view_testing
