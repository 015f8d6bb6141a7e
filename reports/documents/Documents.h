#pragma once

// Report documents: the writer adapter a report is written through, one
// subclass per publish format. A document owns its writer and its volume,
// tells the writer where its files go and which stylesheet it uses, knows its
// file extension, and can copy, show, extract or pack its finished file.
//
// The publish formats by number (the number is what a publish task stores):
//
//   0  TWebDocument        framed HTML in a report container       ".vxr"
//   1  TCompatibleWordDocument  RTF converted by LibreOffice       ".doc"
//   2  TExcelDocument      CSV                                     ".csv"
//   3  TTextDocument       plain text                              ".txt"
//   4  TMhtDocument        framed HTML in one MHT file             ".mht"
//   5  TXmlWordDocument    Word 2003 XML (WordDocuments.h)         ".doc"
//   6  TLooseHtmlDocument  framed HTML files: T.html and T_files/  ".html"
//
// Use: set FileName (the full path of the document file), Title,
// StylesFolder, ReportStyle and the Images paths; Open; write; Close; then
// Display, CopyTo, ExtractTo or MakeExe on the finished file.
//
// One thread at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStringMatches.h"
#include "reports/documents/AdvDocuments.h"

class TAfsVolume;

class TDocument : public TAdvDocumentAdapter {
  ADV_CLASS(TDocument, TAdvDocumentAdapter)

  // The image table holds "Expand", "Collapse" and "Document" with empty
  // paths.
  TDocument();

  // The folder of the report styles, ending with its delimiter.
  const std::string& StylesFolder() const { return styles_folder_; }
  void SetStylesFolder(std::string_view folder) { styles_folder_.assign(folder); }
  // The report stylesheet's file name (the "ReportStyle" setting,
  // "Tallador.css" by default).
  const std::string& ReportStyle() const { return report_style_; }
  void SetReportStyle(std::string_view name) { report_style_.assign(name); }
  // Picture names (compared ignoring case) to image files; owned.
  TAdvStringMatch& Images() const { return *images_; }

  // The adapter's Style, typed as a document.
  TDocument& Style(std::string_view style) override;

  // Opens FileName with the desktop; a failure raises from "Display" with the
  // system's error text. True when it was handed over.
  bool Display() override;
  // Copies the document file to `target`, making its folder with missing
  // parents ("Target folder could not be created." from "Open"); a failed
  // copy raises from "Process" with the system's error text.
  virtual void CopyTo(const std::string& target);
  // The stylesheet or template's file name; empty in the base.
  virtual std::string GetStyleSheetName() const { return std::string(); }
  // The document file's extension with its dot; empty in the base.
  virtual std::string GetExtension() const { return std::string(); }
  // The publish format number of the class.
  virtual uint8_t FormatNumber() const = 0;
  // What a status line says while Close runs, for a Close that takes long
  // (another program converts the file); empty in the base.
  virtual std::string ClosingStatus() const { return std::string(); }
  // Asked while Close runs, on the thread that closes: a Close that waits on
  // another program ends it and raises when this answers true. Nothing in
  // the base, whose Close only finishes its own files.
  virtual void SetStopRequest(std::function<bool()> /*stop_requested*/) {}

  // The owned volume and writer.
  TAfsVolume* OwnedVolume() const { return owned_volume_.get(); }
  TAdvDocument* Writer() const { return writer_.get(); }

 protected:
  ~TDocument() override;

  // Takes over one reference of each and sets the writer as the inner
  // document.
  void Own(TAdvDocument* writer, TAfsVolume* volume);
  // FileName's folder (with its delimiter) and title (no folder, no
  // extension).
  std::string DocumentFolder() const;
  std::string DocumentTitle() const;
  // The writer's stylesheet: StylesFolder followed by GetStyleSheetName.
  std::string StyleSheetPath() const;
  // Opens the owned volume on DocumentFolder in create mode.
  void OpenDocumentFolder();
  // The adapter's Close (the writer finishes its files), then the owned
  // volume's, which is closed also when the writer fails.
  void CloseWriterAndVolume();

 private:
  std::string styles_folder_;
  std::string report_style_ = "Tallador.css";
  TRef<TAdvStringMatch> images_;
  TRef<TAdvDocument> writer_;
  TRef<TAfsVolume> owned_volume_;
};

// 0: framed HTML in the report container FileName; the root page T.html is
// the container's start page.
class TWebDocument : public TDocument {
  ADV_CLASS(TWebDocument, TDocument)

  TWebDocument();

  void Open() override;
  void Close() override;
  // Shows the container through the report viewer; the container volume's
  // messages when the viewer is not installed.
  bool Display() override;
  std::string GetStyleSheetName() const override { return ReportStyle(); }
  std::string GetExtension() const override { return ".vxr"; }
  uint8_t FormatNumber() const override { return 0; }

  // Writes every file of the container into `folder`.
  virtual void ExtractTo(const std::string& folder);
  // Writes a self-viewing report program (the viewer stub, then the
  // container) at `target`; the container volume's messages when no stub is
  // installed.
  virtual void MakeExe(const std::string& target);

 protected:
  ~TWebDocument() override = default;
};

// 2: CSV in FileName.
class TExcelDocument : public TDocument {
  ADV_CLASS(TExcelDocument, TDocument)

  TExcelDocument();

  void Open() override;
  void Close() override;
  std::string GetExtension() const override { return ".csv"; }
  uint8_t FormatNumber() const override { return 2; }

 protected:
  ~TExcelDocument() override = default;
};

// 3: plain text in FileName.
class TTextDocument : public TDocument {
  ADV_CLASS(TTextDocument, TDocument)

  TTextDocument();

  void Open() override;
  void Close() override;
  std::string GetExtension() const override { return ".txt"; }
  uint8_t FormatNumber() const override { return 3; }

 protected:
  ~TTextDocument() override = default;
};

// 4: framed HTML as the parts of the one MHT file FileName, without a files
// folder and without bookmarks in the contents links.
class TMhtDocument : public TDocument {
  ADV_CLASS(TMhtDocument, TDocument)

  TMhtDocument();

  void Open() override;
  void Close() override;
  std::string GetStyleSheetName() const override { return ReportStyle(); }
  std::string GetExtension() const override { return ".mht"; }
  uint8_t FormatNumber() const override { return 4; }

 protected:
  ~TMhtDocument() override = default;
};

// 6: framed HTML files: the root page FileName and its files folder
// "<title>_files/" beside it.
class TLooseHtmlDocument : public TDocument {
  ADV_CLASS(TLooseHtmlDocument, TDocument)

  TLooseHtmlDocument();

  void Open() override;
  void Close() override;
  // The root page, then the whole files folder into "<target without
  // extension>_files/".
  void CopyTo(const std::string& target) override;
  std::string GetStyleSheetName() const override { return ReportStyle(); }
  std::string GetExtension() const override { return ".html"; }
  uint8_t FormatNumber() const override { return 6; }

 protected:
  ~TLooseHtmlDocument() override = default;
};

// The document class of a publish format. Numbers above 6 raise EAdvanced
// "DocumentClass" with a message that names the format.
const TAdvClassInfo& DocumentClassOf(uint8_t format);
// A new document of that class.
TRef<TDocument> CreateDocument(uint8_t format);
