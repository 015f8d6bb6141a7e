/*
 * Holds the pending style of a document writer and the adapter that passes a document on to an
 * inner writer. The adapter's setters store a value and hand it on when there is an inner writer,
 * so they may be called before or after SetDocument. The content operations go through Inner,
 * which raises under the name of the calling method when no writer is set. Open and Close pass the
 * adapter's own state and the inner writer's in opposite orders.
 */
#include "reports/documents/AdvDocuments.h"

#include "foundation/support/UiServices.h"

TAdvDocument& TAdvDocument::Style(std::string_view style) {
  // A second Style before any operation takes the first replaces it; styles do not add up.
  pending_style_.assign(style);
  return *this;
}

std::string TAdvDocument::TakeStyle() {
  std::string style;
  // The swap hands over the text and leaves the pending style empty in one step.
  style.swap(pending_style_);
  return style;
}

bool TAdvDocument::Display() { return UiServices().OpenDocument(FileName()); }

// --- TAdvDocumentAdapter ---------------------------------------------------------------

void TAdvDocumentAdapter::SetDocument(TAdvDocument* document) {
  inner_ = document;
  // A null document only detaches: the former inner writer keeps the settings it was given and is
  // not closed.
  if (!inner_) return;
  inner_->SetFileName(FileName());
  inner_->SetTitle(Title());
  inner_->SetStyleSheet(StyleSheet());
  // Sets the field directly instead of calling Style, because an inner writer that is itself an
  // adapter would forward Style and raise if it had no writer yet. The active state is not copied,
  // so a writer set after Open is not opened here.
  inner_->SetPendingStyle(PendingStyle());
  inner_->SetVolume(Volume());
}

TAdvDocument& TAdvDocumentAdapter::Inner(const char* method) const {
  if (!inner_) Error(method, "No document to write to");
  return *inner_;
}

void TAdvDocumentAdapter::SetActive(bool active) {
  TAdvDocument::SetActive(active);
  if (inner_) inner_->SetActive(active);
}

void TAdvDocumentAdapter::SetFileName(std::string_view name) {
  TAdvDocument::SetFileName(name);
  if (inner_) inner_->SetFileName(name);
}

void TAdvDocumentAdapter::SetTitle(std::string_view title) {
  TAdvDocument::SetTitle(title);
  if (inner_) inner_->SetTitle(title);
}

void TAdvDocumentAdapter::SetStyleSheet(std::string_view path) {
  TAdvDocument::SetStyleSheet(path);
  if (inner_) inner_->SetStyleSheet(path);
}

void TAdvDocumentAdapter::SetVolume(TAfsVolume* volume) {
  TAdvDocument::SetVolume(volume);
  if (inner_) inner_->SetVolume(volume);
}

TAdvDocumentAdapter& TAdvDocumentAdapter::Style(std::string_view style) {
  // The style is stored by the inner writer, where the operation forwarded next looks for it.
  // Answering the adapter rather than the inner writer keeps that next call going through the
  // adapter's overrides.
  Inner("Style").Style(style);
  return *this;
}

std::string TAdvDocumentAdapter::TakeStyle() { return Inner("TakeStyle").TakeStyle(); }

// Open and Close set the adapter's own state directly: the inherited ones go
// through SetActive, which would reach the inner writer before its own Open.
void TAdvDocumentAdapter::Open() {
  TAdvDocument::SetActive(true);
  if (inner_) inner_->Open();
}

void TAdvDocumentAdapter::Close() {
  // The inner writer closes first, while the adapter still counts as active.
  if (inner_) inner_->Close();
  TAdvDocument::SetActive(false);
}

void TAdvDocumentAdapter::Flush() { Inner("Flush").Flush(); }
void TAdvDocumentAdapter::Discard() { Inner("Discard").Discard(); }
bool TAdvDocumentAdapter::Display() { return Inner("Display").Display(); }
void TAdvDocumentAdapter::Paragraph(std::string_view text) { Inner("Paragraph").Paragraph(text); }
void TAdvDocumentAdapter::Text(std::string_view text) { Inner("Text").Text(text); }
void TAdvDocumentAdapter::Table(TAdvTable& table) { Inner("Table").Table(table); }
void TAdvDocumentAdapter::Chart(TAdvChart& chart) { Inner("Chart").Chart(chart); }
void TAdvDocumentAdapter::Image(const std::string& file) { Inner("Image").Image(file); }

void TAdvDocumentAdapter::ImageWith(const std::string& file, std::string_view attributes) {
  Inner("ImageWith").ImageWith(file, attributes);
}

void TAdvDocumentAdapter::Graphic(const QImage& graphic) { Inner("Graphic").Graphic(graphic); }

void TAdvDocumentAdapter::Link(std::string_view text, std::string_view url,
                               std::string_view anchor) {
  Inner("Link").Link(text, url, anchor);
}

void TAdvDocumentAdapter::Anchor(std::string_view name) { Inner("Anchor").Anchor(name); }
void TAdvDocumentAdapter::PageBreak() { Inner("PageBreak").PageBreak(); }

// BeginSection also arrives here, with `collapsible` false, so the inner writer sees a single form
// of the call.
void TAdvDocumentAdapter::BeginSectionWith(std::string_view title, bool collapsible) {
  Inner("BeginSectionWith").BeginSectionWith(title, collapsible);
}

void TAdvDocumentAdapter::EndSection() { Inner("EndSection").EndSection(); }
