#include "loader/formats/NovellLoaders.h"

#include "loader/formats/NovellFormats.h"

TNovellBordermanagerLoader::TNovellBordermanagerLoader() {
  RegisterFormat<TGroupwiseFormat>();
  RegisterFormat<TNovellBordermanagerConnectionLogFormat>();
  RegisterFormat<TVolera2Format>();
  RegisterFormat<TNovellBordermanagerStandardFormat>();
  RegisterFormat<TNovellRogueProcessFormat>();
  DateParser().SetIndices("D/M/Y");
}
