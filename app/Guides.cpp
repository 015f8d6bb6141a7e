/*
 * Keeps guides by name, describes their fields to a filer and turns a guide's text into HTML for
 * its pane. A list is filled either from an XML file or piecemeal, as Find adds a guide for a name
 * it does not know.
 */
#include "app/Guides.h"

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvFilers.h"

void TGuide::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast is unchecked, so the source must be a TGuide.
  const auto* other = static_cast<const TGuide*>(source);
  Title = other->Title;
  Text = other->Text;
  Help = other->Help;
  Show = other->Show;
}

void TGuide::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Title").DefineString(Title);
  filer.Field("Text").DefineString(Text);
  filer.Field("Help").DefineInteger(Help);
  filer.Field("Show").DefineBoolean(Show);
}

TGuides::TGuides() { SetSorted(true); }

TGuide* TGuides::Find(std::string_view name) {
  const int32_t index = IndexByName(name);
  if (index >= 0) return GetGuide(index);
  // An unknown name gets a new guide titled with that name and shown according to Default, so
  // callers never receive null for it.
  TRef<TGuide> guide(new TGuide());
  guide->SetName(name);
  guide->Title.assign(name);
  guide->Show = Default;
  // Taken before release() empties the reference.
  TGuide* found = guide.get();
  Add(guide.release());
  return found;
}

void TGuides::LoadFromGuidesFile(const std::string& file) {
  LoadFromFileWith(file, &TAdvXMLReader::ClassInfo());
}

void TGuides::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TGuides*>(source);
  Default = other->Default;
  Prevent = other->Prevent;
}

void TGuides::Define(TAdvFiler& filer) {
  filer.Field("Default").DefineBoolean(Default);
  filer.Field("Prevent").DefineBoolean(Prevent);
  inherited::Define(filer);
}

std::string GuidePaneHtml(const TGuide& guide) {
  std::string html;
  html.reserve(guide.Text.size() + 64);
  const std::string& text = guide.Text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a\r\nb" becomes "a<br>b"; a lone CR or LF is copied unchanged.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      html += "<br>";
      ++i;
    } else {
      html += text[i];
    }
  }
  html += "<br><b><a hideAllGuides>Hide all guides</a></b>";
  return html;
}
