/*
 * Registers three formats; a mail head such as "Jan  5" also begins with a letter, as the export's
 * does.
 */
#include "loader/formats/BarracudaLoaders.h"

#include "loader/formats/BarracudaFormats.h"

TBarracudaLoader::TBarracudaLoader() {
  RegisterFormat<TBarracudaSpamFirewallFormat>();
  RegisterFormat<TBarracudaWebFilter410Format>();
  RegisterFormat<TBarracudaWebFilter410SyslogFormat>();
}
