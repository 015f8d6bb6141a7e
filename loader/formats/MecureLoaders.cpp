/*
 * Binds the loader to the mail server's single log format.
 */
#include "loader/formats/MecureLoaders.h"

#include "loader/formats/MecureFormats.h"

TMecureLoader::TMecureLoader() { RegisterFormat<TMecureMailServerFormat>(); }
