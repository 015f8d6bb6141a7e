/*
 * Sets up the loader's formats and gives them what must outlast a single format. The constructor
 * registers the formats and makes the request table; PrepareFormat then passes the Profile option
 * or that table to the format about to read. Define keeps both across runs, while Reset empties
 * the table but leaves Profile alone.
 */
#include "loader/formats/MIMESweeperLoaders.h"

#include "foundation/persistence/AdvFilers.h"
#include "loader/formats/MIMESweeperFormats.h"

TMIMESweeperLoader::TMIMESweeperLoader() : table_(MakeRef<TWebSweeperTable>()) {
  RegisterFormat<TMIMESweeperForSMTP51Format>();
  RegisterFormat<TWebSweeperFormat>();
  RegisterFormat<TMIMESweeperWebApplianceFormat>();
  RegisterFormat<TMIMESweeperWebApplianceNoHeaderFormat>();
  RegisterFormat<TMIMESweeperForWebFormat>();
  RegisterFormat<TMailSweeperFormat>();
  RegisterFormat<TMailSweeper5Format>();
  // Its Recognise returns true for any head, so it also matches logs that belong to the formats
  // above.
  RegisterFormat<TWebSweeper4Format>();
}

TMIMESweeperLoader::~TMIMESweeperLoader() = default;

void TMIMESweeperLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* mail = AdvCast<TMailSweeperFormat>(&format)) {
    mail->SetClassificationAsCategory(profile_);
  } else if (auto* web = AdvCast<TWebSweeper4Format>(&format)) {
    web->Lend(table_.get());
  }
}

void TMIMESweeperLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TMIMESweeperLoader>(source)) profile_ = other->profile_;
}

void TMIMESweeperLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Profile").DefineBoolean(profile_);
  filer.Field("Table").DefineObject(table_);
  // A file without the table (or with none stored) starts an empty one.
  if (!table_) table_ = MakeRef<TWebSweeperTable>();
}

void TMIMESweeperLoader::Reset() {
  inherited::Reset();
  table_->Clear();
}
