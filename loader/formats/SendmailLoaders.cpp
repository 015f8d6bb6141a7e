/*
 * Sets up reading of three sendmail layouts around one sender table. PrepareFormat hands that
 * table to a format, while Reset, Assign and Define change what it holds.
 */
#include "loader/formats/SendmailLoaders.h"

#include "foundation/persistence/AdvFilers.h"
#include "loader/formats/SendmailFormats.h"

TSendmailLoader::TSendmailLoader() : table_(MakeRef<TSendmailTable>()) {
  RegisterFormat<TSendmail2Format>();
  RegisterFormat<TSendmail3Format>();
  RegisterFormat<TSendmail4Format>();
  DateParser().SetIndices("M/D/Y");
}

TSendmailLoader::~TSendmailLoader() = default;

void TSendmailLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* sendmail = AdvCast<TSendmailFormat>(&format)) sendmail->SetTable(table_.get());
}

void TSendmailLoader::Reset() {
  inherited::Reset();
  // Emptied in place, not replaced, so a pointer already given to a format by PrepareFormat stays
  // good.
  table_->Clear();
}

void TSendmailLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // A source of another class leaves the table as it is.
  if (const auto* other = AdvCast<TSendmailLoader>(source)) table_->Assign(other->table_.get());
}

void TSendmailLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Table").DefineObject(table_);
  // A stored nil (a damaged file) must not leave the formats without one.
  if (!table_) table_ = MakeRef<TSendmailTable>();
}
