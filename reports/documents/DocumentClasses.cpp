/*
 * Gives the class factory, in one batch, the class descriptions of the text, HTML, RTF, Word and
 * XML writers and of the report documents written through them.
 */
#include "reports/documents/DocumentClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "reports/documents/AdvFramedHTMLs.h"
#include "reports/documents/AdvTextWriters.h"
#include "reports/documents/AdvRTFs.h"
#include "reports/documents/AdvWords.h"
#include "reports/documents/Documents.h"
#include "reports/documents/WordDocuments.h"
#include "reports/documents/WordMLDocuments.h"
#include "reports/documents/XmlWriters.h"

void RegisterDocumentClasses(TAdvFactory& factory) {
  // The list is kept by hand: a new writer or document class reaches the factory through this call
  // only once it has its own entry. Base classes such as TAdvText and TDocument are entered beside
  // the classes derived from them.
  factory.RegisterArray({
      &TAdvDocumentAdapter::ClassInfo(),
      &TAdvText::ClassInfo(),
      &TAdvPlainText::ClassInfo(),
      &TAdvCSV::ClassInfo(),
      &TAdvHTML::ClassInfo(),
      &TFrameTOC::ClassInfo(),
      &TFramePage::ClassInfo(),
      &TAdvFramedHTML::ClassInfo(),
      &TDocument::ClassInfo(),
      &TWebDocument::ClassInfo(),
      &TExcelDocument::ClassInfo(),
      &TTextDocument::ClassInfo(),
      &TMhtDocument::ClassInfo(),
      &TLooseHtmlDocument::ClassInfo(),
      &TAdvRTF::ClassInfo(),
      &TAdvWord::ClassInfo(),
      &TCompatibleWordDocument::ClassInfo(),
      &TXmlWriter::ClassInfo(),
      &TWordMLDocument::ClassInfo(),
      &TXmlWordDocument::ClassInfo(),
  });
}
