/*
 * Aligns markup by rendering it twice: a pass with Draw off finds Extent, then Bounds moves by the
 * spare room and the base renderer draws there.
 */
#include "controls/QelViewRenderers.h"

namespace {

// Restores Draw on every way out of Render.
class TDrawScope {
 public:
  TDrawScope(bool& draw, bool value) : draw_(draw), saved_(draw) { draw_ = value; }
  ~TDrawScope() { draw_ = saved_; }
  TDrawScope(const TDrawScope&) = delete;
  TDrawScope& operator=(const TDrawScope&) = delete;

 private:
  bool& draw_;
  bool saved_;
};

int32_t Offset(int32_t room, bool at_end, bool centred) {
  if (at_end) return room;
  return centred ? room / 2 : 0;
}

}  // namespace

void TQelViewRenderer::Render() {
  const bool draw = Draw;
  {
    TDrawScope measuring(Draw, false);
    THtmlRenderer::Render();
  }
  if (!draw) return;
  // In Bounds 100 wide, an Extent of 60 moves 40 for Right and 20 for Center; a wider Extent gives
  // a negative offset.
  const int32_t dx = Offset(RectWidth(Bounds) - RectWidth(Extent), HAlign == TQelHAlign::Right,
                            HAlign == TQelHAlign::Center);
  const int32_t dy = Offset(RectHeight(Bounds) - RectHeight(Extent),
                            VAlign == TQelVAlign::Bottom, VAlign == TQelVAlign::Center);
  Bounds = OffsetRectCopy(Bounds, dx, dy);
  THtmlRenderer::Render();
}
