#pragma once

// The wizard page a frame sits on, so that a frame's change can have the
// page check its Next button again. Main thread only.

class QWidget;
class TVorPage;

// The nearest wizard page among the widget's parents; none when the frame
// is not on a page.
TVorPage* HostPageOf(QWidget* widget);
// Raises the host page's Refresh when there is one.
void RefreshHostPage(QWidget* widget);
