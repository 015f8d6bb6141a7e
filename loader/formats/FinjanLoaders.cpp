/*
 * Registers the W3C format before the NG-5100 one, whose Recognise accepts any head.
 */
#include "loader/formats/FinjanLoaders.h"

#include "loader/formats/FinjanFormats.h"

TFinjanLoader::TFinjanLoader() {
  RegisterFormat<TFinjanFormat>();
  RegisterFormat<TFinjanNG5100Format>();
  SetSeparator(", ");
}
