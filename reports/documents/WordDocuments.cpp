#include "reports/documents/WordDocuments.h"

#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "reports/documents/WordMLDocuments.h"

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
