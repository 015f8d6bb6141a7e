#include "loader/formats/NovellLoaders.h"

#include "loader/formats/NovellFormats.h"

TNovellBordermanagerLoader::TNovellBordermanagerLoader() {
  RegisterFormat<TNovellBordermanagerStandardFormat>();
  DateParser().SetIndices("D/M/Y");
}
