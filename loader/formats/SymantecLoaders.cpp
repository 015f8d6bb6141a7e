/*
 * Registers the Symantec formats as the loader is constructed, the 5620 and 5400 appliances ahead
 * of the other four.
 */
#include "loader/formats/SymantecLoaders.h"

#include "loader/formats/SymantecFormats.h"

TSymantecLoader::TSymantecLoader() {
  RegisterFormat<TSymantecSGS5620Format>();
  RegisterFormat<TSymantecSGS5400Format>();
  RegisterFormat<TSymantecFormat>();
  RegisterFormat<TSymantecSGSFormat>();
  RegisterFormat<TSymantecEnterpriseFirewallFormat>();
  RegisterFormat<TSymantecSGS5420Format>();
}
