/*
 * Offers three mail log formats and carries the user's reading choices to them. The choices live
 * in the loader, are copied by Assign and stored by Define, and reach a format when PrepareFormat
 * hands them over.
 */
#include "loader/formats/MDaemonLoaders.h"

#include "foundation/persistence/AdvReaders.h"
#include "loader/formats/MDaemonFormats.h"

TMDaemonLoader::TMDaemonLoader() {
  DateParser().SetIndices("Y-M-D");
  RegisterFormat<TMDaemonStatFormat>();
  RegisterFormat<TMDaemon7Format>();
  // Registered last, because it recognises any head and would otherwise take logs meant for the
  // two above.
  RegisterFormat<TMDaemonFormat>();
}

void TMDaemonLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* older = AdvCast<TMDaemonFormat>(&format)) older->SetIsSubject(IsSubject);
  // The session format derives from the older one and so passes both casts; this must stay a
  // second test and not an else.
  if (auto* sessions = AdvCast<TMDaemon7Format>(&format)) {
    sessions->EntryTypeSMTP = EntryTypeSMTP;
    sessions->EntryTypeAntiVirus = EntryTypeAntiVirus;
    sessions->EntryTypeCompact = EntryTypeCompact;
    sessions->EntryTypeRAW = EntryTypeRAW;
  }
}

void TMDaemonLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TMDaemonLoader>(source)) {
    IsSubject = other->IsSubject;
    EntryTypeSMTP = other->EntryTypeSMTP;
    EntryTypeAntiVirus = other->EntryTypeAntiVirus;
    EntryTypeCompact = other->EntryTypeCompact;
    EntryTypeRAW = other->EntryTypeRAW;
  }
}

void TMDaemonLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("IsSubject").DefineBoolean(IsSubject);
  // Settings stored before the entry kinds existed end here: the next
  // value is then the end of this object, and every kind is read.
  if (IsA<TAdvReader>(&filer) && filer.Peek() != TAdvFilerType::Boolean) {
    EntryTypeSMTP = EntryTypeAntiVirus = EntryTypeCompact = EntryTypeRAW = true;
    return;
  }
  filer.Field("EntryTypeSMTP").DefineBoolean(EntryTypeSMTP);
  filer.Field("EntryTypeAntiVirus").DefineBoolean(EntryTypeAntiVirus);
  filer.Field("EntryTypeCompact").DefineBoolean(EntryTypeCompact);
  filer.Field("EntryTypeRAW").DefineBoolean(EntryTypeRAW);
}
