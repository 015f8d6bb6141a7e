#pragma once

// What every view's tests check of a screen, in one place: the controls a
// person can reach that carry no accessible name, the controls the Tab key
// reaches, and a picture of the screen for review (never compared):
// <screenshots>/views/<area>/<name>.png, the folder from the environment
// variable TALLADOR_SCREENSHOTS that CTest sets (else the build's folder),
// drawn with DejaVu Sans at a desktop's usual size, at 1024 x 700 unless the
// test gives a size (an invalid size keeps the window's own). The tests'
// screen is a desktop's, kDesktopScreen.

#include <cstdint>
#include <string>
#include <vector>

#include <QSize>

class QWidget;
class TQelView;

namespace view_testing {

// The screen the views' tests run on (ViewsTestMain.cpp): a common desktop.
inline constexpr QSize kDesktopScreen(1600, 1000);

// The object names (or class names) of visible, enabled controls that take
// focus or clicks and have neither an accessible name nor a text of their
// own that a screen reader would read.
std::vector<std::string> UnnamedControls(const QWidget& screen);

// The object names of the visible check boxes and radio buttons of `screen`
// that show less width than their text needs (laid out narrower, or clipped by
// a parent), so that it is cut.
std::vector<std::string> CutChoiceTexts(const QWidget& screen);

// Shows and activates the window of `start`, gives `start` the focus and
// presses Tab until the focus comes back (at most `limit` presses); answers
// the object names of the widgets focused, in order.
std::vector<std::string> TabOrder(QWidget& start, int limit = 64);

// What keeps a header-less list of whole lines from showing them all at
// once: "header" or "footer" (a strip shows), "vertical bar", "sideways bar",
// "scrolled", "rows cut" (the rows reach below the list); "" when none.
std::string ListFaults(TQelView& view);

// The columns of the screen's shown lists with a header row that are too
// narrow to show their header's text whole (beside the sort arrow of a
// sorted column), as "<list's object name>: <header>". The need is measured
// with the list's font apart from the list's own sizing.
std::vector<std::string> SqueezedColumns(const QWidget& screen);

// The cells of the rows wholly shown in the screen's shown lists whose text
// is too wide for their column (after the row's indent and pictures in the
// first column), as "<list's object name>: <header>: <text>". Measured with
// the list's font, bold where the markup says, apart from the list's own
// sizing.
std::vector<std::string> CutCells(const QWidget& screen);

// Drags the right edge of the list's column `by` pixels along its header
// with the mouse, as a user sizes a column.
void DragColumnEdge(TQelView& view, int32_t column, int by);

// Saves the screen's picture; answers the file written, or "" when it could
// not be saved. A top-level window is resized to `size` first.
std::string SaveScreenshot(QWidget& screen, const std::string& area, const std::string& name,
                           QSize size = QSize(1024, 700));

// DejaVu Sans for the whole application, so that pictures read the same on
// every run, at a desktop's usual size (10 points, 13 pixels at 96 dots an
// inch), so that windows are laid out as a user sees them.
void UseScreenshotFont();

}  // namespace view_testing
