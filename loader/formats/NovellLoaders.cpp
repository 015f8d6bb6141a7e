/*
 * Sets up one loader for eight Novell log formats: each is registered with the base, and the date
 * parser is then told to read day, month, year.
 */
#include "loader/formats/NovellLoaders.h"

#include "loader/formats/NovellFormats.h"

TNovellBordermanagerLoader::TNovellBordermanagerLoader() {
  RegisterFormat<TNovelliChainFormat>();
  RegisterFormat<TGroupwiseFormat>();
  RegisterFormat<TNovellBordermanagerConnectionLogFormat>();
  RegisterFormat<TNovellBordermanagerExtendedFormat>();
  RegisterFormat<TVolera2Format>();
  RegisterFormat<TVoleraFormat>();
  RegisterFormat<TNovellBordermanagerStandardFormat>();
  RegisterFormat<TNovellRogueProcessFormat>();
  DateParser().SetIndices("D/M/Y");
}
