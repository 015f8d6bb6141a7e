/*
 * Sets tab as the field separator, then registers the six Cisco formats in the order detection
 * tries them.
 */
#include "loader/formats/CiscoLoaders.h"

#include "loader/formats/CiscoFormats.h"

TCiscoLoader::TCiscoLoader() {
  SetSeparator("\t");
  RegisterFormat<TCiscoIOSFormat>();
  RegisterFormat<TCiscoPixFormat>();
  RegisterFormat<TCiscoASA5510Format>();
  RegisterFormat<TCiscoCacheAdditionalFormat>();
  RegisterFormat<TCiscoVPNConcentratorFormat>();
  RegisterFormat<TCiscoCacheFormat>();
}
