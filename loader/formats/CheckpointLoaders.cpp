/*
 * Registers three formats under day-first dates. The last accepts any head beginning with a
 * letter, "datetime=" included, which the second tests for more narrowly.
 */
#include "loader/formats/CheckpointLoaders.h"

#include "foundation/persistence/AdvFilers.h"
#include "loader/formats/CheckpointFormats.h"

TCheckpointLoader::TCheckpointLoader() {
  DateParser().SetIndices("D/M/Y");
  RegisterFormat<TCheckpointCustomFormat>();
  RegisterFormat<TCheckpointCustom2Format>();
  RegisterFormat<TCheckpointFormat>();
}

void TCheckpointLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  // The cast picks out the export format; the other two have no such flag and pass through
  // unchanged.
  if (auto* standard = AdvCast<TCheckpointFormat>(&format)) {
    standard->SetLoadIPAsText(load_ip_as_text_);
  }
}

void TCheckpointLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  load_ip_as_text_ = static_cast<const TCheckpointLoader*>(source)->load_ip_as_text_;
}

void TCheckpointLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("LoadIPAsText").DefineBoolean(load_ip_as_text_);
}
