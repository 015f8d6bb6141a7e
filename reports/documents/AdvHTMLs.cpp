/*
 * Turns report content into lines of HTML, from the head that Open writes to the closing tags that
 * Close adds. Content calls pass through Element or OpenTag, which build each line in the shared
 * line_ buffer. A pending style is used up by the next element that takes it, and a heading style
 * also picks up the current section depth. Open calls the virtual WriteScript inside the head, so
 * a derived page can add its own script there.
 */
#include "reports/documents/AdvHTMLs.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvPaths.h"
#include "reports/charts/AdvCharts.h"

TAdvHTML::TAdvHTML()
    : image_cache_(MakeRef<TAdvStringMatch>()), compressor_(MakeRef<TAdvImageCompressor>()) {
  image_cache_->SetSorted(true);
}

std::string TAdvHTML::EncodeText(std::string_view text) {
  const std::string encoded = EncodeHTML(text);
  std::string result;
  result.reserve(encoded.size());
  // Works on the already encoded text, so the br tags added here are not escaped themselves: a<b,
  // CR LF, c becomes a&lt;b<br>c. A CR or LF standing alone is copied as it is.
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '\r' && i + 1 < encoded.size() && encoded[i + 1] == '\n') {
      result += "<br>";
      ++i;
    } else {
      result += encoded[i];
    }
  }
  return result;
}

std::string TAdvHTML::ClassAttribute(std::string_view style) {
  if (style.empty()) return {};
  return "class=\"" + EncodeHTMLAttribute(style) + "\"";
}

std::string TAdvHTML::TakeStyle() {
  std::string style = TAdvText::TakeStyle();
  // The depth is read when the style is taken, not when it was set. Heading taken at depth 2 gives
  // Heading2; other styles pass unchanged.
  if (AsciiEqualsIgnoreCase(style, "Heading")) style += std::to_string(heading_depth_);
  return style;
}

// --- Tags ------------------------------------------------------------------------------

void TAdvHTML::StartTag(std::string_view name, std::string_view attributes) {
  // Overwrites the shared buffer, so no name, attribute or content view passed to the tag methods
  // may point into line_.
  line_.assign(1, '<');
  line_ += name;
  if (!attributes.empty()) {
    line_ += ' ';
    line_ += attributes;
  }
  line_ += '>';
}

void TAdvHTML::OpenTag(std::string_view name, std::string_view attributes) {
  StartTag(name, attributes);
  WriteLine(line_);
}

void TAdvHTML::CloseTag(std::string_view name) {
  line_.assign("</");
  line_ += name;
  line_ += '>';
  WriteLine(line_);
}

void TAdvHTML::Element(std::string_view name, std::string_view attributes,
                       std::string_view content) {
  StartTag(name, attributes);
  line_ += content;
  line_ += "</";
  line_ += name;
  line_ += '>';
  WriteLine(line_);
}

// --- The page --------------------------------------------------------------------------

void TAdvHTML::Open() {
  std::string name = FileName();
  // PageFolder splits the name at '/', and picture paths are built from the same name, so the
  // separators are unified before the file is opened.
  std::replace(name.begin(), name.end(), '\\', '/');
  SetFileName(name);
  TAdvText::Open();
  heading_depth_ = 0;
  OpenTag("html");
  OpenTag("head");
  OpenTag("meta", "charset=\"utf-8\"");
  Element("title", {}, EncodeHTML(Title()));
  // A missing style sheet gives a page without a link element. A found one is copied into the
  // page's folder, which is why the link needs only the bare file name.
  if (!StyleSheet().empty() && FileExists(StyleSheet())) {
    const std::string sheet = PathFilename(StyleSheet());
    CopyFile(StyleSheet(), sheet, false);
    OpenTag("link",
            "rel=\"stylesheet\" href=\"" + EncodeHTMLAttribute(sheet) + "\" type=\"text/css\"");
  }
  WriteScript();
  CloseTag("head");
  OpenTag("body");
}

void TAdvHTML::Close() {
  // The closing tags are written only while the file is open, and before the base class closes it.
  if (Active()) {
    CloseTag("body");
    CloseTag("html");
  }
  TAdvText::Close();
}

void TAdvHTML::WriteScript() {
  OpenTag("script");
  CloseTag("script");
}

// --- Content ---------------------------------------------------------------------------

void TAdvHTML::Paragraph(std::string_view text) {
  // The style is taken even when the text is empty, so it can't spill over to the next element.
  const std::string class_attribute = TakeClass();
  if (!text.empty()) Element("div", class_attribute, EncodeText(text));
}

void TAdvHTML::Text(std::string_view text) {
  if (PendingStyle().empty()) {
    WriteLine(EncodeText(text));
  } else {
    Element("span", TakeClass(), EncodeText(text));
  }
}

void TAdvHTML::BeginSectionWith(std::string_view title, bool /*collapsible*/) {
  // The depth rises before the title is written, so a title styled Heading in the outermost
  // section becomes Heading1.
  ++heading_depth_;
  Paragraph(title);
}

void TAdvHTML::EndSection() {
  // A surplus EndSection leaves the depth at 0 instead of producing negative heading numbers.
  if (heading_depth_ > 0) --heading_depth_;
}

void TAdvHTML::PageBreak() { OpenTag("br", "style=\"page-break-before:always\""); }

void TAdvHTML::Anchor(std::string_view name) {
  Element("a", TakeClass() + " name=\"" + EncodeHTMLAttribute(name) + "\"", {});
}

void TAdvHTML::Link(std::string_view text, std::string_view url, std::string_view anchor) {
  std::string href(url);
  // The URL p.html with anchor b1 gives p.html#b1; an empty URL gives #b1, a target on the same
  // page.
  if (anchors_ && !anchor.empty()) {
    href += '#';
    href += anchor;
  }
  Element("a", TakeClass() + " href=\"" + EncodeHTMLAttribute(href) + "\"", EncodeText(text));
}

void TAdvHTML::Chart(TAdvChart& chart) {
  OpenTag("div", " align=\"center\"");
  if (const QImage* graphic = chart.Draw()) {
    Graphic(*graphic);
  } else {
    // Without a picture nothing else would use up the pending style, so it is dropped here, as
    // Graphic would have taken it.
    TakeStyle();
  }
  CloseTag("div");
}

std::string TAdvHTML::PageFolder() const { return PathFolder(FileName(), '/'); }

std::string TAdvHTML::RelativeToPage(const std::string& path) const {
  const std::string folder = PageFolder();
  // For the page r/p.html the folder is r/, so r/p_files/Image0.jpg becomes p_files/Image0.jpg. A
  // path outside the folder is returned whole.
  return path.starts_with(folder) ? path.substr(folder.size()) : path;
}
