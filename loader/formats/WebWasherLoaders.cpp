/*
 * Sets up the loader for four kinds of WebWasher log and carries size_ to the mail format, to
 * copies and to the stored form. PrepareFormat hands the setting over, so a format already
 * prepared keeps the value it was given.
 */
#include "loader/formats/WebWasherLoaders.h"

#include "foundation/persistence/AdvFilers.h"
#include "loader/formats/WebWasherFormats.h"

TWebWasherLoader::TWebWasherLoader() {
  RegisterFormat<TWebWasherAdditionalFormat>();
  RegisterFormat<TWebWasherProxy>();
  RegisterFormat<TWebWasherContentReporter>();
  RegisterFormat<TWebWasherFormat>();
}

void TWebWasherLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* mail = AdvCast<TWebWasherFormat>(&format)) mail->SetSizesSwapped(size_);
}

void TWebWasherLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TWebWasherLoader>(source)) size_ = other->size_;
}

void TWebWasherLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Size").DefineBoolean(size_);
}
