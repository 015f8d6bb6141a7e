/*
 * Splits on the separator as one text, so with ", " a lone comma stays inside its field.
 */
#include "loader/formats/WinProxyFormats.h"

#include "loader/LoaderSupport.h"

void TWinProxyFormat::Split(std::string_view line) {
  SetFieldCount(SplitByString(line, Separator(), GetFields(), KeepEmpty()));
}
