#pragma once

// The chart model as the document writers see it: something that renders
// itself into a picture. The renderers (bars, pies, lines) derive from it.

#include "foundation/objects/AdvObjects.h"

class QImage;

class TAdvChart : public TAdvObject {
  ADV_CLASS(TAdvChart, TAdvObject)

  TAdvChart() = default;

  // The picture of the last rendering; owned by the chart and valid until the
  // next rendering or the chart's end. None in the base.
  virtual const QImage* GetGraphic() { return nullptr; }
  // Draws the chart into its picture; nothing in the base.
  virtual void Render() {}
  // Render, then GetGraphic.
  virtual const QImage* Draw() {
    Render();
    return GetGraphic();
  }

 protected:
  ~TAdvChart() override = default;
};
