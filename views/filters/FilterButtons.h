#pragma once

// The text-only tool buttons of the filter frames' tool bars: named for
// tests and assistive technology, reached by Tab, their click guarded at the
// Qt boundary. Main thread only.

#include <functional>

#include <QString>

class QToolButton;
class QWidget;

// A button appended to `bar`'s layout; owned by `bar`.
QToolButton* AddFilterButton(QWidget& bar, const char* name, const QString& text,
                             std::function<void()> click);
