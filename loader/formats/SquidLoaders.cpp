/*
 * Sets up two loaders in their constructors: each registers its formats, then hands the system's
 * timezone text to the base loader as its starting zone.
 */
#include "loader/formats/SquidLoaders.h"

#include "loader/formats/SquidFormats.h"

TSquidLoader::TSquidLoader() {
  RegisterFormat<TSquidN2H2Format>();
  RegisterFormat<TSquidAdditionalFormat>();
  RegisterFormat<TSquidNativeFormat>();
  RegisterFormat<TSquidNativeSkip5FieldsFormat>();
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
  SetSeparator(" ");
}

TCacheXpressLoader::TCacheXpressLoader() {
  RegisterFormat<TCacheXpressFormat>();
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
}
