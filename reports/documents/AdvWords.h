#pragma once

// TAdvWord writes the Word document of publish format 1: the report is
// written as RTF (TAdvRTF) into the file that already has its ".doc" name,
// then Close has LibreOffice convert it. The conversion runs the converter
// script (WordConverter.py, beside the template in the styles folder) with
// python3, as a program with an argument vector in a process group of its
// own, ended when it takes too long. LibreOffice opens the RTF, takes the
// template's styles, sets A4 and the margins, widens the tables, adds the
// title and page footer, updates the contents and saves Word 97 under a
// temporary name renamed over the file, so a failed run leaves the old one.
//
// The RTF is written on the path for Word 2000: row styles and cell
// shading, tables widened to the page and no template table styles.
// LibreOffice runs with a private profile (a running LibreOffice would
// otherwise take the job): the ProfileFolder when set, else a new private
// folder that is deleted after the conversion.

#include <functional>
#include <string>

#include "foundation/objects/AdvExceptions.h"  // EAdvWord
#include "reports/documents/AdvRTFs.h"

class TAdvWord : public TAdvRTF {
  ADV_CLASS(TAdvWord, TAdvRTF)

  // What Open says when the conversion cannot run.
  static constexpr char kNotInstalled[] = "Microsoft\xC2\xAE Word may not be correctly installed";
  static constexpr char kConverterName[] = "WordConverter.py";
  // A conversion that takes longer is ended, LibreOffice with it.
  static constexpr int kConversionTimeoutMs = 300000;

  TAdvWord();

  // The converter script: set, or the StyleSheet's folder followed by
  // kConverterName.
  std::string ConverterScript() const;
  void SetConverterScript(std::string_view script) { converter_script_.assign(script); }
  // The LibreOffice profile folder; empty for a private one per conversion.
  const std::string& ProfileFolder() const { return profile_folder_; }
  void SetProfileFolder(std::string_view folder) { profile_folder_.assign(folder); }

  // Asked while the conversion runs, on the thread that closes the
  // document; true ends the converter's process group (LibreOffice with it)
  // and Close raises kConversionStopped. Unset: the conversion runs to its
  // end or its time-out.
  static constexpr char kConversionStopped[] = "The conversion to Word was stopped";
  void SetStopRequest(std::function<bool()> stop_requested) {
    stop_requested_ = std::move(stop_requested);
  }

  // Whether the converter can run (python3, its LibreOffice bridge and
  // soffice); `reason` says why not.
  static bool ConverterAvailable(const std::string& script, std::string& reason);

  // Raises EAdvWord kNotInstalled, with the reason, when the converter
  // cannot run; then the RTF Open.
  void Open() override;
  // The RTF Close, then the conversion when open. A failing conversion
  // raises EAdvWord from "Close" with the converter's message (the document
  // is saved first when it was opened).
  void Close() override;

 protected:
  ~TAdvWord() override = default;

 private:
  void Convert();

  std::string converter_script_;
  std::string profile_folder_;
  std::function<bool()> stop_requested_;
};
