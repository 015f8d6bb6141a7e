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

TXmlWordDocument::TXmlWordDocument() {
  Own(MakeRef<TWordMLDocument>().release(), MakeRef<TWindowsVolume>().release());
}

void TXmlWordDocument::Open() {
  OpenDocumentFolder();
  Writer()->SetFileName(PathFilename(FileName()));
  Writer()->SetStyleSheet("");
  inherited::Open();
}

void TXmlWordDocument::Close() { CloseWriterAndVolume(); }
