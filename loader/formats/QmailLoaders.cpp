/*
 * Registers the four qmail log formats with the loader, the delivery log's two among them.
 */
#include "loader/formats/QmailLoaders.h"

#include "loader/formats/QmailFormats.h"

TQmailLoader::TQmailLoader() {
  RegisterFormat<TQMailScanLogFormat>();
  RegisterFormat<TQmailFlexibleFormat>();
  RegisterFormat<TQmailFormat>();
  RegisterFormat<TQMailScanLog2Format>();
}
