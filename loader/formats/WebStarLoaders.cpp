/*
 * Registers the WebSTAR format with tab separation and month-first dates.
 */
#include "loader/formats/WebStarLoaders.h"

#include "loader/formats/WebStarFormats.h"

TWebStarLoader::TWebStarLoader() {
  RegisterFormat<TWebStarProxyFormat>();
  SetSeparator("\t");
  DateParser().SetIndices("M/D/Y");
}
