// TFrameTOC: the contents page of a framed report.

#include "foundation/support/AdvEncodings.h"
#include "reports/documents/AdvFramedHTMLs.h"

namespace {

// The text as the content of a double-quoted script string inside a script
// element.
std::string ScriptString(std::string_view text) {
  // Escapes one character at a time, so that a path such as a\b"c comes out as a\\b\"c and stays
  // inside its quotes when WriteScript places it in the function.
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '"':
        escaped += "\\\"";
        break;
      // As \x3C the script engine still reads a less-than sign, but the HTML parser can't find a
      // closing script tag inside the string.
      case '<':
        escaped += "\\x3C";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

void TFrameTOC::Open() {
  section_count_ = 0;
  collapsibles_ = MakeRef<TAdvBooleans>();
  TAdvHTML::Open();
}

// The flags are released after the page has ended; EndSection reads a missing list as no open
// section and does nothing.
void TFrameTOC::Close() {
  TAdvHTML::Close();
  collapsibles_.reset();
}

std::string TFrameTOC::ImageFile(std::string_view name) const {
  if (!images_) return {};
  const int32_t index = images_->IndexByKey(name);
  return index < 0 ? std::string() : images_->GetValue(index);
}

std::string TFrameTOC::ImagePath(std::string_view name) {
  const std::string path = StoreImage(ImageFile(name));
  return path.empty() ? path : RelativeToPage(path);
}

// Runs from TAdvHTML::Open while the head is being written. Both pictures go through StoreImage
// here, so a picture that was cached is reused by the later section images instead of being stored
// again.
void TFrameTOC::WriteScript() {
  TAdvHTML::WriteScript();
  const std::string collapse = ScriptString(ImagePath("Collapse"));
  const std::string expand = ScriptString(ImagePath("Expand"));
  OpenTag("script");
  std::string script = "      function toggleSection(image, section) {\r\n";
  script += "        var body = document.getElementById(section);\r\n";
  script += "        var picture = document.getElementById(image);\r\n";
  // A hidden section gets the Collapse picture and is shown; otherwise it gets the Expand picture
  // and is hidden. This matches the state BeginSectionWith writes: Expand picture, display none.
  script += "        if (body.style.display == \"none\") { picture.src = \"" + collapse +
            "\"; body.style.display = \"block\"; }\r\n";
  script += "        else { picture.src = \"" + expand + "\"; body.style.display = \"none\"; }\r\n";
  script += "      }\r\n";
  WriteText(script);
  CloseTag("script");
}

// The inherited BeginSectionWith passes its title to this override, which is how section titles
// become links into the frame named content.
void TFrameTOC::Paragraph(std::string_view text) {
  std::string href = current_page_;
  if (Anchors()) {
    href += '#';
    href += current_bookmark_;
  }
  Element("a", TakeClass() + " href=\"" + EncodeHTMLAttribute(href) + "\" target=\"content\"",
          EncodeText(text));
}

// Numbers count collapsible sections only. The first gets number 0, no toggle picture and a
// visible body; the next gets img1 and section1, starts hidden and is opened by its picture. The
// picture is written before the title and leaves the pending style for it.
void TFrameTOC::BeginSectionWith(std::string_view title, bool collapsible) {
  if (!collapsible) {
    OpenTag("div", "class=\"toc\"");
    Image(ImageFile("Document"));
    TAdvHTML::BeginSectionWith(title, false);
    collapsibles_->Add(false);
    return;
  }
  const std::string number = std::to_string(section_count_);
  if (section_count_ == 0) {
    OpenTag("div");
  } else {
    OpenTag("div", "class=\"toc\"");
    ImageWith(ImageFile("Expand"), "id=\"img" + number + "\" onclick=\"toggleSection('img" +
                                       number + "','section" + number + "')\"");
  }
  TAdvHTML::BeginSectionWith(title, true);
  // The span opens after the title, so hiding it leaves the title and its toggle picture on the
  // page.
  OpenTag("span", "id=\"section" + number + "\" " +
                      (section_count_ == 0 ? std::string() : "style=\"display:none\""));
  ++section_count_;
  collapsibles_->Add(true);
}

void TFrameTOC::EndSection() {
  const int32_t open = collapsibles_ ? collapsibles_->Count() : 0;
  if (open == 0) return;
  // The last flag tells whether this section opened a span, which has to close before the
  // surrounding div. With no section open the method has already returned, leaving the heading
  // depth alone.
  if (collapsibles_->GetBoolean(open - 1)) CloseTag("span");
  collapsibles_->SetCount(open - 1);
  CloseTag("div");
  TAdvHTML::EndSection();
}
