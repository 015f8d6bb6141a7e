/*
 * Registers the mail log's format, the only one this loader has.
 */
#include "loader/formats/IPSwitchLoaders.h"

#include "loader/formats/IPSwitchFormats.h"

TIPSwitchLoader::TIPSwitchLoader() { RegisterFormat<TIPSwitchMailFormat>(); }
