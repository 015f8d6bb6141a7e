#pragma once

// The Word report documents: one file named FileName (".doc") in a folder
// volume on its folder.

#include <string>

#include "reports/documents/Documents.h"

// 1: a Word document: RTF written under the ".doc" name, converted by
// LibreOffice with the template "Tallador.dot" of the styles folder.
class TCompatibleWordDocument : public TDocument {
  ADV_CLASS(TCompatibleWordDocument, TDocument)

  TCompatibleWordDocument();

  void Open() override;
  void Close() override;
  std::string GetStyleSheetName() const override { return "Tallador.dot"; }
  std::string GetExtension() const override { return ".doc"; }
  uint8_t FormatNumber() const override { return 1; }
  std::string ClosingStatus() const override { return "Converting to Word..."; }
  // Handed to the converting writer (TAdvWord::SetStopRequest).
  void SetStopRequest(std::function<bool()> stop_requested) override;

 protected:
  ~TCompatibleWordDocument() override = default;
};

// 5: a Word 2003 XML document, written without a word processor and without
// a stylesheet.
class TXmlWordDocument : public TDocument {
  ADV_CLASS(TXmlWordDocument, TDocument)

  TXmlWordDocument();

  void Open() override;
  void Close() override;
  std::string GetExtension() const override { return ".doc"; }
  uint8_t FormatNumber() const override { return 5; }

 protected:
  ~TXmlWordDocument() override = default;
};
