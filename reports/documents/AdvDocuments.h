#pragma once

// The one interface every report format is written through. The report side
// describes a document as a sequence of calls:
//
//   SetFileName, SetTitle, SetStyleSheet, SetVolume;
//   Open;
//   any sequence of Style and the content operations (Paragraph to PageBreak,
//     BeginSection/BeginSectionWith ... EndSection, matched);
//   Close;
//   Display, when wanted.
//
// Style names the style of the one operation that follows it: a writer that
// styles an operation takes the pending style with TakeStyle inside it, so it
// does not leak into later operations; an operation that uses no style leaves
// it pending. Sections nest; writers that number headings or split pages
// count the depth themselves.
//
// TAdvDocumentAdapter forwards every operation to an inner writer; the report
// documents are adapters that pick a writer and a volume per format.
//
// A writer belongs to one thread at a time.

#include <string>
#include <string_view>

#include "foundation/objects/AdvObjects.h"

class QImage;
class TAdvChart;
class TAdvTable;
class TAfsVolume;

class TAdvDocument : public TAdvObject {
  ADV_CLASS(TAdvDocument, TAdvObject)

  TAdvDocument() = default;

  // True between Open and Close.
  bool Active() const { return active_; }
  // The file the writer makes inside its volume; writers of several files
  // derive the other names from it.
  const std::string& FileName() const { return file_name_; }
  const std::string& Title() const { return title_; }
  // A stylesheet (HTML) or template path in the ordinary file system; empty
  // when there is none.
  const std::string& StyleSheet() const { return style_sheet_; }
  // The style set by Style and not yet taken.
  const std::string& PendingStyle() const { return pending_style_; }
  // Where the files go; not owned: it must outlive the writer's use of it.
  TAfsVolume* Volume() const { return volume_; }

  virtual void SetActive(bool active) { active_ = active; }
  virtual void SetFileName(std::string_view name) { file_name_.assign(name); }
  virtual void SetTitle(std::string_view title) { title_.assign(title); }
  virtual void SetStyleSheet(std::string_view path) { style_sheet_.assign(path); }
  virtual void SetVolume(TAfsVolume* volume) { volume_ = volume; }

  // Sets the pending style and answers the writer itself, so that the
  // styled operation is called on the result.
  virtual TAdvDocument& Style(std::string_view style);
  // The pending style, which is cleared.
  virtual std::string TakeStyle();

  virtual void Open() { SetActive(true); }
  virtual void Flush() {}
  virtual void Close() { SetActive(false); }
  // Removes what the writer made; nothing in the base.
  virtual void Discard() {}
  // Opens FileName in the program the desktop chooses; true when it was
  // handed over. Raises nothing: callers that must report a failure do.
  virtual bool Display();

  // Text as a paragraph of its own; Text in the base.
  virtual void Paragraph(std::string_view text) { Text(text); }
  virtual void Text(std::string_view /*text*/) {}
  // The rows of a table source; the source is walked from its first row.
  virtual void Table(TAdvTable& /*table*/) {}
  virtual void Chart(TAdvChart& /*chart*/) {}
  // A picture from a file of the ordinary file system.
  virtual void Image(const std::string& /*file*/) {}
  // The same with attribute text for the writers that have attributes.
  virtual void ImageWith(const std::string& /*file*/, std::string_view /*attributes*/) {}
  virtual void Graphic(const QImage& /*graphic*/) {}
  // A hyperlink to `url`, at `anchor` of it when not empty.
  virtual void Link(std::string_view /*text*/, std::string_view /*url*/,
                    std::string_view /*anchor*/) {}
  // A place that links can name.
  virtual void Anchor(std::string_view /*name*/) {}
  virtual void PageBreak() {}
  // BeginSectionWith(title, false).
  virtual void BeginSection(std::string_view title) { BeginSectionWith(title, false); }
  // Opens a section under a heading; a collapsible one may be shown folded.
  virtual void BeginSectionWith(std::string_view /*title*/, bool /*collapsible*/) {}
  virtual void EndSection() {}

 protected:
  ~TAdvDocument() override = default;

  // Sets the pending style without going through Style (the adapter copies
  // its own into a new inner writer so).
  void SetPendingStyle(std::string_view style) { pending_style_.assign(style); }

 private:
  bool active_ = false;
  std::string file_name_;
  std::string title_;
  std::string style_sheet_;
  std::string pending_style_;
  TAfsVolume* volume_ = nullptr;

  friend class TAdvDocumentAdapter;
};

// Forwards every operation to InnerDocument, which it does not own (whoever
// set it keeps it alive while the adapter is used). Only the setters, Open
// and Close work without one; any other operation raises.
class TAdvDocumentAdapter : public TAdvDocument {
  ADV_CLASS(TAdvDocumentAdapter, TAdvDocument)

  TAdvDocumentAdapter() = default;

  TAdvDocument* InnerDocument() const { return inner_; }
  // Stores the inner writer and, when there is one, gives it the adapter's
  // file name, title, stylesheet, pending style and volume.
  void SetDocument(TAdvDocument* document);

  // Each sets the adapter's field, then the inner writer's.
  void SetActive(bool active) override;
  void SetFileName(std::string_view name) override;
  void SetTitle(std::string_view title) override;
  void SetStyleSheet(std::string_view path) override;
  void SetVolume(TAfsVolume* volume) override;

  // The inner writer's Style; answers the adapter.
  TAdvDocumentAdapter& Style(std::string_view style) override;
  std::string TakeStyle() override;

  // The adapter's own Open, then the inner writer's (when set).
  void Open() override;
  // The inner writer's Close (when set), then the adapter's own.
  void Close() override;
  void Flush() override;
  void Discard() override;
  bool Display() override;
  void Paragraph(std::string_view text) override;
  void Text(std::string_view text) override;
  void Table(TAdvTable& table) override;
  void Chart(TAdvChart& chart) override;
  void Image(const std::string& file) override;
  void ImageWith(const std::string& file, std::string_view attributes) override;
  void Graphic(const QImage& graphic) override;
  void Link(std::string_view text, std::string_view url, std::string_view anchor) override;
  void Anchor(std::string_view name) override;
  void PageBreak() override;
  void BeginSection(std::string_view title) override { BeginSectionWith(title, false); }
  void BeginSectionWith(std::string_view title, bool collapsible) override;
  void EndSection() override;

 protected:
  ~TAdvDocumentAdapter() override = default;

 private:
  // The inner writer; raises from `method` when there is none.
  TAdvDocument& Inner(const char* method) const;

  TAdvDocument* inner_ = nullptr;
};
