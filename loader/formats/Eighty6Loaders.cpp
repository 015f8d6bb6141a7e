/*
 * Registers the format that tests the head before the one taking any.
 */
#include "loader/formats/Eighty6Loaders.h"

#include "loader/formats/Eighty6Formats.h"

TEighty6Loader::TEighty6Loader() {
  RegisterFormat<TR2000Format>();
  RegisterFormat<TR3000Format>();
}
