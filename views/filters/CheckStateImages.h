#pragma once

// The state images of the lists whose rows carry a tick: a check box in the
// widget's palette, unticked (state 0) and ticked (state 1). Main thread
// only.

#include <memory>

class QWidget;
class TQelImageList;

std::unique_ptr<TQelImageList> MakeCheckStateImages(QWidget& widget);
