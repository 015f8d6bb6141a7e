/*
 * Sets up a loader for five log layouts and hands its own settings on to the format about to read.
 * The constructor registers the formats, PrepareFormat passes the content flag or the interface
 * list to a format of the matching class, and Assign and Define copy and store those same two
 * settings.
 */
#include "loader/formats/VorlexLoaders.h"

#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvFilers.h"
#include "loader/formats/VorlexBrightelFormats.h"
#include "loader/formats/VorlexCoursemeterFormats.h"
#include "loader/formats/VorlexQLynFormats.h"

TVorlexLoader::TVorlexLoader() : inputs_(MakeRef<TAdvStrings>()) {
  SetTimezone("+00:00");
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TVorlexBrightel32Format>();
  RegisterFormat<TVorlexBrightel31Format>();
  RegisterFormat<TVorlexQLynFormat>();
  // Coursemeter accepts a head that merely does not begin with "BRIGHTEL", a far wider test than
  // Q-Lyn's comma, so it is registered after Q-Lyn.
  RegisterFormat<TVorlexCoursemeterFormat>();
  RegisterFormat<TVorlexPelgraFormat>();
}

TVorlexLoader::~TVorlexLoader() = default;

void TVorlexLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* brightel = AdvCast<TVorlexBrightel31Format>(&format)) {
    brightel->SetIsContent(is_content_);
  } else if (auto* coursemeter = AdvCast<TVorlexCoursemeterFormat>(&format)) {
    coursemeter->Inputs().Assign(inputs_.get());
  }
}

void TVorlexLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TVorlexLoader>(source)) {
    is_content_ = other->is_content_;
    inputs_->Assign(other->inputs_.get());
  }
}

void TVorlexLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("IsContent").DefineBoolean(is_content_);
  filer.Field("Inputs").DefineObject(inputs_);
  // A stored nil (a damaged file) must not leave the loader without a list.
  if (!inputs_) inputs_ = MakeRef<TAdvStrings>();
}
