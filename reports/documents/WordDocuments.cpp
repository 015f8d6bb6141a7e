/*
 * Joins each Word document to its writer and a folder volume. Open readies the volume, then names
 * the file and stylesheet, and only then lets the inherited Open start the writer.
 */
#include "reports/documents/WordDocuments.h"

#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "reports/documents/AdvWords.h"
#include "reports/documents/WordMLDocuments.h"

TCompatibleWordDocument::TCompatibleWordDocument() {
  Own(MakeRef<TAdvWord>().release(), MakeRef<TWindowsVolume>().release());
}

void TCompatibleWordDocument::Open() {
  OpenDocumentFolder();
  Writer()->SetFileName(PathFilename(FileName()));
  Writer()->SetStyleSheet(StyleSheetPath());
  inherited::Open();
}

void TCompatibleWordDocument::Close() { CloseWriterAndVolume(); }

void TCompatibleWordDocument::SetStopRequest(std::function<bool()> stop_requested) {
  // The cast holds because the constructor gave Own a TAdvWord.
  static_cast<TAdvWord*>(Writer())->SetStopRequest(std::move(stop_requested));
}

TXmlWordDocument::TXmlWordDocument() {
  Own(MakeRef<TWordMLDocument>().release(), MakeRef<TWindowsVolume>().release());
}

void TXmlWordDocument::Open() {
  OpenDocumentFolder();
  Writer()->SetFileName(PathFilename(FileName()));
  // No stylesheet file is needed: TWordMLDocument writes its styles into the document.
  Writer()->SetStyleSheet("");
  inherited::Open();
}

void TXmlWordDocument::Close() { CloseWriterAndVolume(); }
