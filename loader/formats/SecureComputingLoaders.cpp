/*
 * Registers the connection format and sets year-first dates, the order in which that format
 * composes its date text.
 */
#include "loader/formats/SecureComputingLoaders.h"

#include "loader/formats/SecureComputingFormats.h"

TSecureComputingLoader::TSecureComputingLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TSecureComputingFormat>();
}
