/*
 * Registers the column log's format, then the syslog one.
 */
#include "loader/formats/BloxxLoaders.h"

#include "loader/formats/BloxxFormats.h"

TBloxxLoader::TBloxxLoader() {
  RegisterFormat<TBloxxProxyFormat>();
  RegisterFormat<TBloxxProxySyslogFormat>();
}
