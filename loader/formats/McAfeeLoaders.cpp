/*
 * Binds the loader to the gateway's single message report format.
 */
#include "loader/formats/McAfeeLoaders.h"

#include "loader/formats/McAfeeFormats.h"

TMcAfeeLoader::TMcAfeeLoader() { RegisterFormat<TMcAfeeWebShieldSMTP>(); }
