#include "foundation/widgets/HTMLLabelLayout.h"

#include <algorithm>
#include <optional>

#include "foundation/objects/AsciiCase.h"

namespace {

constexpr std::string_view kEllipsis = "...";
constexpr std::string_view::size_type npos = std::string_view::npos;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character before byte `pos` (pos > 0).
std::size_t PreviousCharStart(std::string_view s, std::size_t pos) {
  do {
    --pos;
  } while (pos > 0 && IsContinuationByte(s[pos]));
  return pos;
}

// The start of the character after the one at `pos` (pos < size).
std::size_t NextCharStart(std::string_view s, std::size_t pos) {
  do {
    ++pos;
  } while (pos < s.size() && IsContinuationByte(s[pos]));
  return pos;
}

// True when `s` holds fewer than `n` characters.
bool HasFewerCharsThan(std::string_view s, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    if (pos >= s.size()) return true;
    pos = NextCharStart(s, pos);
  }
  return false;
}

// `s` with every "&lt;" and then every "&gt;" replaced.
std::string ReplaceEntities(std::string_view s) {
  std::string out(s);
  for (auto [entity, ch] : {std::pair{std::string_view("&lt;"), '<'}, {"&gt;", '>'}}) {
    for (std::size_t at = out.find(entity); at != npos; at = out.find(entity, at + 1)) {
      out.replace(at, entity.size(), 1, ch);
    }
  }
  return out;
}

// True when `s` without its leading and trailing blanks still holds a blank.
bool HasInnerBlank(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == npos) return false;
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1).find(' ') != npos;
}

// The identifier of a link tag: from the third character of "a ID>..." up
// to the next ">" (or the end).
std::string_view LinkID(std::string_view rest) {
  const std::size_t gt = rest.find('>');
  if (gt == npos) return rest.substr(2);
  return gt > 2 ? rest.substr(2, gt - 2) : std::string_view();
}

// The text after the next ">", or nothing when there is none.
std::string_view SkipTag(std::string_view rest) {
  const std::size_t gt = rest.find('>');
  return gt == npos ? std::string_view() : rest.substr(gt + 1);
}

class TCaptionLayouter {
 public:
  TCaptionLayouter(const THTMLRect& rect, const THTMLLabelMetrics& metrics,
                   const THTMLLayoutOptions& options)
      : metrics_(metrics), options_(options) {
    result_.rect = rect;
    pen_x_ = rect.left;
    pen_y_ = rect.top;
  }

  THTMLLayout Run(std::string_view caption) {
    if (options_.alignment == THTMLAlignment::Right && !options_.word_wrap && !options_.measuring) {
      THTMLLayoutOptions measure = options_;
      measure.measuring = true;
      const THTMLRect measured = LayoutHTMLCaption(caption, result_.rect, metrics_, measure).rect;
      pen_x_ += result_.rect.right - measured.right;
    }
    std::string_view rest = caption;
    for (std::size_t lt = rest.find('<'); lt != npos; lt = rest.find('<')) {
      DrawPart(rest.substr(0, lt));
      rest = Tag(rest.substr(lt + 1));
      if (line_break_ && options_.word_wrap) NewLine(metrics_.TextHeight(false, false));
      line_break_ = false;
    }
    DrawPart(rest);
    result_.rect.bottom = pen_y_ + metrics_.TextHeight(false, false);
    return std::move(result_);
  }

 private:
  // Handles the text after a "<" and answers what follows the tag.
  std::string_view Tag(std::string_view rest) {
    auto starts = [&](std::string_view p) { return rest.starts_with(p); };
    if (HasFewerCharsThan(rest, 3)) {
      DrawPart("<");
      return rest;
    }
    if (starts("/a")) {
      if (link_depth_ > 0 && --link_depth_ == 0 && current_) {
        result_.links.push_back(std::move(*current_));
        current_.reset();
      }
      return SkipTag(rest);
    }
    if (starts("/")) {
      // Only </b> and </i> are taken out; another closing tag loses its "<".
      if (starts("/b")) {
        bold_depth_ = std::max(bold_depth_ - 1, 0);
      } else if (starts("/i")) {
        italic_depth_ = std::max(italic_depth_ - 1, 0);
      } else {
        return rest;
      }
      return SkipTag(rest);
    }
    if (starts("a")) {
      if (!current_) current_.emplace().ID = std::string(LinkID(rest));
      ++link_depth_;
      return SkipTag(rest);
    }
    if (starts("br")) {
      line_break_ = true;
    } else if (starts("b")) {
      ++bold_depth_;
    } else if (starts("i")) {
      ++italic_depth_;
    } else {
      DrawPart("<");
      return rest;
    }
    return SkipTag(rest);
  }

  void DrawPart(std::string_view raw) {
    const std::string text = ReplaceEntities(raw);
    if (options_.word_wrap) {
      WrapPart(text);
    } else {
      CutPart(text);
    }
  }

  bool Bold() const { return bold_depth_ > 0; }
  bool Italic() const { return italic_depth_ > 0; }
  int Width(std::string_view s) const {
    return s.empty() ? 0 : metrics_.TextWidth(s, Bold(), Italic());
  }

  void NewLine(int height) {
    pen_x_ = result_.rect.left;
    pen_y_ += height;
  }

  // Adds a run at (x, pen_y_) and, inside a link, its rectangle.
  void Emit(std::string_view text, int x, int width, int height) {
    if (text.empty()) return;
    THTMLRun& run = result_.runs.emplace_back();
    run.text = std::string(text);
    run.x = x;
    run.y = pen_y_;
    run.width = width;
    run.height = height;
    run.bold = Bold();
    run.italic = Italic();
    if (current_) {
      run.in_link = true;
      run.link_id = current_->ID;
      current_->rects.push_back({x, pen_y_, x + width, pen_y_ + height});
    }
  }

  void WrapPart(std::string_view rest) {
    const int height = metrics_.TextHeight(Bold(), Italic());
    const int right = result_.rect.right;
    for (;;) {
      const int width = Width(rest);
      if (pen_x_ + width <= right) {
        Emit(rest, pen_x_, width, height);
        pen_x_ += width;
        return;
      }
      if (!HasInnerBlank(rest)) {
        // Starts on the next line, unless the pen is at a line's start already.
        if (pen_x_ > result_.rect.left) NewLine(height);
        Emit(rest, pen_x_, width, height);
        pen_x_ += width;
        return;
      }
      // The longest prefix ending at a blank that still fits.
      std::size_t blank = rest.rfind(' ');
      while (blank != npos && pen_x_ + Width(rest.substr(0, blank)) > right) {
        blank = blank == 0 ? npos : rest.rfind(' ', blank - 1);
      }
      if (blank != npos) {
        const std::string_view prefix = rest.substr(0, blank);
        Emit(prefix, pen_x_, Width(prefix), height);
        NewLine(height);
        rest = rest.substr(blank + 1);
        continue;
      }
      const std::string_view word = rest.substr(0, rest.find(' ', rest.find_first_not_of(' ')));
      if (Width(word) > result_.rect.right - result_.rect.left) {
        if (options_.measuring) {
          result_.rect.right = pen_x_ + Width(word);
          return;
        }
        Emit(rest, pen_x_, width, height);
        NewLine(height);
        return;
      }
      NewLine(height);
    }
  }

  // The longest prefix p of `text` for which p + "..." is at most `room` wide,
  // followed by "...".
  std::string CutRight(std::string_view text, int room) const {
    std::size_t end = text.size();
    std::string shown;
    for (;;) {
      shown.assign(text.substr(0, end)).append(kEllipsis);
      if (end == 0 || Width(shown) <= room) return shown;
      end = PreviousCharStart(text, end);
    }
  }

  // "..." followed by the longest suffix s of `text` for which "..." + s is at
  // most `room` wide.
  std::string CutLeft(std::string_view text, int room) const {
    std::size_t start = 0;
    std::string shown;
    for (;;) {
      shown.assign(kEllipsis).append(text.substr(start));
      if (start == text.size() || Width(shown) <= room) return shown;
      start = NextCharStart(text, start);
    }
  }

  void CutPart(std::string_view text) {
    if (!text.empty()) {
      const int height = metrics_.TextHeight(Bold(), Italic());
      std::string shown(text);
      int width = Width(shown);
      if (!options_.measuring) {
        if (pen_x_ + width > result_.rect.right) {
          shown = CutRight(text, result_.rect.right - pen_x_);
          width = Width(shown);
        }
        if (pen_x_ < 0) {
          shown = CutLeft(shown, pen_x_ + width);
          width = Width(shown);
        }
      }
      const int x = std::max(pen_x_, 0);
      Emit(shown, x, width, height);
      pen_x_ = x + width;
    }
    if (options_.measuring) result_.rect.right = pen_x_;
  }

  const THTMLLabelMetrics& metrics_;
  const THTMLLayoutOptions& options_;
  THTMLLayout result_;
  int pen_x_ = 0;
  int pen_y_ = 0;
  int bold_depth_ = 0;
  int italic_depth_ = 0;
  int link_depth_ = 0;
  bool line_break_ = false;
  std::optional<TLinkEntry> current_;
};

}  // namespace

bool TLinkEntry::Contains(int x, int y) const {
  return std::any_of(rects.begin(), rects.end(), [&](const THTMLRect& r) {
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
  });
}

THTMLLayout LayoutHTMLCaption(std::string_view caption, const THTMLRect& rect,
                              const THTMLLabelMetrics& metrics, const THTMLLayoutOptions& options) {
  return TCaptionLayouter(rect, metrics, options).Run(caption);
}

std::string LinkAtPoint(const std::vector<TLinkEntry>& links, int x, int y) {
  for (const TLinkEntry& link : links) {
    if (link.Contains(x, y)) return link.ID;
  }
  return {};
}

int IndexOfLinkID(const std::vector<TLinkEntry>& links, std::string_view id) {
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (AsciiEqualsIgnoreCase(links[i].ID, id)) return static_cast<int>(i);
  }
  return -1;
}
