/*
 * Copies an overview row's fields, leaving them unchanged when the source is of another class.
 */
#include "model/summaries/OverviewRows.h"

void TOverview::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TOverview>(source);
  if (!other) return;
  Count = other->Count;
  Description = other->Description;
  ImageIndex = other->ImageIndex;
  LinkId = other->LinkId;
}
