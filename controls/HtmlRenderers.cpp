#include "controls/HtmlRenderers.h"

#include <algorithm>

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

// `text` with "&lt;", "&gt;" and "&amp;" decoded into `out` (whose capacity
// is kept from call to call); DecodeHTML's result in one pass.
void DecodeInto(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      const std::string_view rest = text.substr(i);
      if (rest.starts_with("&lt;")) {
        out.push_back('<');
        i += 3;
        continue;
      }
      if (rest.starts_with("&gt;")) {
        out.push_back('>');
        i += 3;
        continue;
      }
      if (rest.starts_with("&amp;")) {
        out.push_back('&');
        i += 4;
        continue;
      }
    }
    out.push_back(text[i]);
  }
}

// A line break tag: "b", then "r" in either case, then "/".
bool IsLineBreakTag(std::string_view tag) {
  return tag.size() >= 3 && tag[0] == 'b' && (tag[1] == 'r' || tag[1] == 'R') && tag[2] == '/';
}

// Restores the canvas at the end of a Render, also on failure.
class TCanvasScope {
 public:
  explicit TCanvasScope(THtmlCanvas& canvas) : canvas_(canvas) { canvas_.Begin(); }
  ~TCanvasScope() { canvas_.End(); }
  TCanvasScope(const TCanvasScope&) = delete;
  TCanvasScope& operator=(const TCanvasScope&) = delete;

 private:
  THtmlCanvas& canvas_;
};

}  // namespace

// The state of one walk over the text.
struct THtmlRenderer::TWalk {
  explicit TWalk(THtmlCanvas& on) : canvas(on) {}

  THtmlCanvas& canvas;
  int32_t line_height = 0;
  int32_t used = 0;     // width used on the line
  int32_t widest = 0;   // widest line so far
  int32_t pen_x = 0;
  int32_t top = 0;
  THtmlFont font = THtmlFont::Normal;
  THtmlFont remembered = THtmlFont::Normal;  // before the last b or i
  std::string_view tag;                      // the last tag seen
  bool ended = false;                        // a line break ended a single line
};

THtmlRenderer::THtmlRenderer() : regions_(new THTMLRegions()) {}

THtmlRenderer::~THtmlRenderer() = default;

void THtmlRenderer::Render() {
  Truncated = false;
  Extent = MakeRect(Bounds.left, Bounds.top, Bounds.left, Bounds.top);
  if (Canvas == nullptr) Error("Render", "No canvas to render on");
  TWalk walk(*Canvas);
  walk.pen_x = Bounds.left;
  walk.top = Bounds.top;
  TCanvasScope scope(*Canvas);
  Canvas->SetFonts(FontName, FontHeight);
  regions_->Clear();
  Canvas->SelectFont(THtmlFont::Normal);
  if (Text.empty() || IsRectEmpty(Bounds)) return;

  const std::string_view text = Text;
  std::size_t position = 0;
  while (position < text.size() && !Truncated && !walk.ended) {
    const std::size_t open = std::min(text.find('<', position), text.size());
    DecodeInto(text.substr(position, open - position), decoded_);
    std::string_view run = decoded_;
    if (walk.used == 0) run = TrimLeft(run);
    RenderRun(walk, run);
    if (open >= text.size() || Truncated) break;
    const std::size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) break;  // a tag cut by the end ends the text
    HandleTag(walk, text.substr(open + 1, close - open - 1));
    position = close + 1;
  }
  walk.widest = std::max(walk.widest, walk.used);
  if (walk.top < Bounds.bottom) Extent.bottom += walk.line_height;
  Extent.right = std::min(Bounds.right, Extent.left + walk.widest);
}

void THtmlRenderer::RenderRun(TWalk& walk, std::string_view run) {
  const int32_t width = RectWidth(Bounds);
  while (!run.empty() && !Truncated) {
    int32_t fit = 0;
    const THtmlExtent size = walk.canvas.TextExtentFit(run, width - walk.used, fit);
    walk.line_height = std::max(walk.line_height, size.height);
    if (AutoMultiLine) MultiLine = walk.top + 2 * walk.line_height < Bounds.bottom;
    std::string_view part = run;
    std::string_view rest;
    if (!MultiLine) {
      Truncated = fit < Utf8Length(run);
    } else {
      SplitRun(walk, run, fit, part, rest);
      // A canvas whose measures disagree must not stall the walk: on an
      // empty line something is drawn.
      if (part.empty() && rest.size() == run.size() && walk.used == 0) {
        part = run;
        rest = {};
      }
    }
    DrawRun(walk, part);
    if (walk.used > width || !rest.empty()) NewLine(walk);
    run = rest;
  }
}

void THtmlRenderer::SplitRun(TWalk& walk, std::string_view run, int32_t fit,
                             std::string_view& part, std::string_view& rest) {
  const std::size_t fitting = Utf8Prefix(run, fit);  // bytes of the characters that fit
  if (fitting >= run.size()) {
    part = run;
    rest = {};
    return;
  }
  const int32_t width = RectWidth(Bounds);
  // The run alone, or its first word, wider than a line and the line empty:
  // drawn cut here; otherwise it moves on to the next line.
  auto cut_or_move = [&](std::string_view word, std::string_view after) {
    const bool moves = walk.canvas.TextExtent(word).width < width || walk.used > 0;
    part = moves ? std::string_view() : word;
    rest = moves ? run : after;
  };
  const std::size_t blank = run.find(' ');
  if (run[fitting] == ' ') {
    part = run.substr(0, fitting);
    rest = run.substr(fitting);
  } else if (blank == std::string_view::npos) {
    cut_or_move(run, {});
  } else if (blank + 1 == fitting) {
    part = run.substr(0, blank + 1);
    rest = run.substr(blank + 1);
  } else if (blank + 1 < fitting) {
    const std::size_t last = run.rfind(' ', fitting - 1);
    part = run.substr(0, last + 1);
    rest = run.substr(last + 1);
  } else {
    cut_or_move(run.substr(0, blank), run.substr(blank + 1));
  }
  part = TrimRight(part);
  rest = TrimLeft(rest);
}

void THtmlRenderer::DrawRun(TWalk& walk, std::string_view text) {
  if (text.empty()) return;
  const THtmlExtent size = walk.canvas.TextExtent(text);
  const int32_t bottom = walk.top + walk.line_height;
  const TRect rect = IntersectRects(
      MakeRect(walk.pen_x, bottom - size.height, walk.pen_x + size.width, bottom), Bounds);
  const bool link = walk.tag.starts_with('a');
  if (Draw) {
    if (link) {
      const bool hovered = PointInRect(Mouse, rect);
      if (hovered) walk.canvas.SelectFont(THtmlFont::HoverLink);
      walk.canvas.DrawText(text, rect, LinkColor, !MultiLine);
      if (hovered) walk.canvas.SelectFont(walk.font);
    } else {
      walk.canvas.DrawText(text, rect, TextColor, !MultiLine);
    }
  }
  if (link) regions_->AddRegion(walk.tag, rect);
  walk.pen_x += RectWidth(rect);
  walk.used += RectWidth(rect);
}

void THtmlRenderer::NewLine(TWalk& walk) {
  walk.top += walk.line_height;
  Extent.bottom += walk.line_height;
  if (AutoMultiLine) MultiLine = walk.top + 2 * walk.line_height < Bounds.bottom;
  walk.pen_x = Bounds.left;
  walk.widest = std::max(walk.widest, walk.used);
  walk.line_height = 0;
  walk.used = 0;
}

void THtmlRenderer::HandleTag(TWalk& walk, std::string_view tag) {
  auto select = [&](THtmlFont font) {
    walk.font = font;
    walk.canvas.SelectFont(font);
  };
  if (tag.starts_with('/')) {
    if (tag.size() > 1 && (tag[1] == 'b' || tag[1] == 'i')) select(walk.remembered);
  } else if (IsLineBreakTag(tag)) {
    if (!MultiLine) {
      walk.ended = true;
    } else if (walk.pen_x > 0) {
      NewLine(walk);
    }
  } else if (tag.starts_with('b')) {
    walk.remembered = walk.font;
    select(THtmlFont::Bold);
  } else if (tag.starts_with('i')) {
    walk.remembered = walk.font;
    select(THtmlFont::Italic);
  }
  walk.tag = tag;
}
