/*
 * Starts from the system's timezone text and registers the one access-log format.
 */
#include "loader/formats/SunLoaders.h"

#include <string>

#include "loader/formats/SunFormats.h"

TSunLoader::TSunLoader() {
  std::string zone;
  GetSystemTimezone(zone);
  SetTimezone(zone);
  RegisterFormat<TSunOneWebserverFormat>();
}
