#include "loader/formats/FTGateLoaders.h"

#include "loader/formats/FTGateFormats.h"

TFTGateLoader::TFTGateLoader() {
  // The column log's header names its own columns, so the comma separator
  // and the user's column map reach none of these formats.
  SetSeparator(",");
  RegisterFormat<TFTGateMailserver5>();
  RegisterFormat<TFTGateWebserverFormat>();
  RegisterFormat<TFTGateFormat>();
  RegisterFormat<TFTGateMailFormat>();
  DateParser().SetIndices("Y-M-D");
}
