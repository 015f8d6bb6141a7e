/*
 * Gives the media loader its one format, Windows Media Services.
 */
#include "loader/formats/MicrosoftMediaLoaders.h"

#include "loader/formats/MicrosoftMediaFormats.h"

TMicrosoftMediaLoader::TMicrosoftMediaLoader() { RegisterFormat<TMicrosoftWMSFormat>(); }
