/*
 * Sets up the ISA Server loader: its separator and five formats, the firewall one ahead of the W3C
 * one whose test it narrows.
 */
#include "loader/formats/MicrosoftISALoaders.h"

#include "loader/formats/MicrosoftISAFormats.h"

TMicrosoftISAServerLoader::TMicrosoftISAServerLoader() {
  SetSeparator(", ");
  RegisterFormat<TMicrosoftISAServerNativeFormat>();
  RegisterFormat<TMicrosoftISA2004FirewallW3CFormat>();
  RegisterFormat<TMicrosoftISA2004Format>();
  RegisterFormat<TMicrosoftISA2004W3CFormat>();
  RegisterFormat<TMicrosoftISAServerW3CFormat>();
}
