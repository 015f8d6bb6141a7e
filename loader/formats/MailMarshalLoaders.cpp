/*
 * Binds the loader to its single format and sets year-first dates.
 */
#include "loader/formats/MailMarshalLoaders.h"

#include "loader/formats/MailMarshalFormats.h"

TMailMarshalLoader::TMailMarshalLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TMailMarshalReceiverSenderFormat>();
}
