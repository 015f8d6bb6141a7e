/*
 * Sets up the two IIS loaders; the native format recognises any text, so it is registered after
 * W3C.
 */
#include "loader/formats/MicrosoftIISLoaders.h"

#include "loader/formats/MicrosoftIISFormats.h"

TMicrosoftIISLoader::TMicrosoftIISLoader() {
  RegisterFormat<TMicrosoftIISW3CFormat>();
  RegisterFormat<TMicrosoftIISNativeFormat>();
  SetSeparator(", ");
}

TMicrosoftIISSMTPLoader::TMicrosoftIISSMTPLoader() {
  RegisterFormat<TMicrosoftIISSMTPFormat>();
  SetSeparator(", ");
}
