/*
 * Binds the loader to its single format and sets year-first dates.
 */
#include "loader/formats/MailgateLoaders.h"

#include "loader/formats/MailgateFormats.h"

TMailgateLoader::TMailgateLoader() {
  RegisterFormat<TMailgateRQFormat>();
  DateParser().SetIndices("Y/M/D");
}
