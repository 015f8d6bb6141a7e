#pragma once

// What the summaries frames' strips and rebuilds share: the flat tool
// button of a strip above a table, chart or content pane, and the wait
// cursor for one rebuild or sort. Main thread only.

#include "controls/Frames.h"

class QToolButton;
class QWidget;

// A flat button named `name`, reached by Tab, whose accessible name is its
// caption, or its hint when it has no caption.
QToolButton* NewStripButton(QWidget* parent, const char* name, const char* caption,
                            const char* hint);

// The wait cursor for the scope's length, put back also on failure.
class TFrameBusyScope {
 public:
  explicit TFrameBusyScope(TfmeParent& frame) : frame_(frame) { frame_.SetBusy(true); }
  ~TFrameBusyScope() { frame_.SetBusy(false); }
  TFrameBusyScope(const TFrameBusyScope&) = delete;
  TFrameBusyScope& operator=(const TFrameBusyScope&) = delete;

 private:
  TfmeParent& frame_;
};
