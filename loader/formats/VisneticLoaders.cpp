/*
 * Registers the three mail formats in the order detection tries them.
 */
#include "loader/formats/VisneticLoaders.h"

#include "loader/formats/VisneticFormats.h"

TVisneticLoader::TVisneticLoader() {
  RegisterFormat<TVisneticFormat>();
  RegisterFormat<TVisneticRouterFormat>();
  RegisterFormat<TVisneticSMTPFormat>();
}
