/*
 * Passes the frame's class records to the factory as one array, so a single call makes them all
 * known and no instance is created here.
 */
#include "loader/FrameClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "loader/FormatClasses.h"
#include "loader/FormatHashes.h"
#include "loader/StreamFormats.h"
#include "loader/StreamLoaders.h"

void RegisterFrameClasses(TAdvFactory& factory) {
  factory.RegisterArray({&TStreamFormat::ClassInfo(), &TFormatClasses::ClassInfo(),
                         &TStreamFormatClasses::ClassInfo(), &TFormatHashable::ClassInfo(),
                         &TFormatHash::ClassInfo(), &TStreamLoader::ClassInfo()});
}
