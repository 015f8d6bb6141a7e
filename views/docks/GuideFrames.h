#pragma once

// TfmeGuide: a dock's guide pane, a white title band over the guide's HTML
// text, which ends with the link that hides all guides (the dock handles
// the link). Main thread only.

#include "controls/Frames.h"

class QLabel;
class THTMLLabel;
class TGuide;

class TfmeGuide : public TfmeParent {
  Q_OBJECT
 public:
  explicit TfmeGuide(QWidget* parent = nullptr);

  void SetGuide(const TGuide& guide);

  QWidget* pnlGuide;
  QLabel* lblGuideTitle;
  QWidget* Panel1;
  THTMLLabel* lblGuideText;
};
