/*
 * Sets up the single format, its blank separator and day-first dates.
 */
#include "loader/formats/MailtraqLoaders.h"

#include "loader/formats/MailtraqFormats.h"

TMailtraqLoader::TMailtraqLoader() {
  RegisterFormat<TMailtraqFormat>();
  SetSeparator(" ");
  DateParser().SetIndices("D/M/Y");
}
