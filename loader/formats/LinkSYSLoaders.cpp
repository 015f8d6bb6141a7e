/*
 * Registers one format and has dates read month first.
 */
#include "loader/formats/LinkSYSLoaders.h"

#include "loader/formats/LinkSYSFormats.h"

TLinkSYSLoader::TLinkSYSLoader() {
  RegisterFormat<TLinkSYSFormat>();
  DateParser().SetIndices("M/D/Y");
}
