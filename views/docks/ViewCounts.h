#pragma once

// The row count a dock gives a list view after refilling it. Main thread.

#include <cstdint>

class TQelView;

// Sets the view's row count; a view that shows its selection, has rows and
// no focused row then focuses (and selects) row 0.
void SetViewCount(TQelView& view, int32_t count);
