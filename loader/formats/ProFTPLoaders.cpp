/*
 * Registers the format and sets the order its DateText follows.
 */
#include "loader/formats/ProFTPLoaders.h"

#include "loader/formats/ProFTPFormats.h"

TProFTPLoader::TProFTPLoader() {
  RegisterFormat<TProFTPFormat>();
  DateParser().SetIndices("D/M/Y");
}
