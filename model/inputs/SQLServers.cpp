/*
 * Reaches database servers through an access layer and turns the databases and tables they list
 * into a tree of inputs. A host holds databases that hold tables; the single-database server holds
 * its tables directly. Settings live in the input and are copied into its layer by ConfigureLayer,
 * which runs before a listing or a connection string so that later changes count. A failed listing
 * becomes an issue and disables the server input. Stored fields pass through Define in one fixed
 * order, for reading and writing alike.
 */
#include "model/inputs/SQLServers.h"

#include <algorithm>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvScramble.h"
#include "model/inputs/MsSqlLayers.h"
#include "model/inputs/MySqlLayers.h"
#include "model/inputs/SQLTables.h"
#include "model/selection/AdvMasks.h"

namespace {

// `layer_class` must be TDbLayer or descend from it, as the cast is unchecked.
TRef<TDbLayer> MakeLayer(const TAdvClassInfo& layer_class) {
  TRef<TAdvObject> made(layer_class.CreateInstance());
  return TRef<TDbLayer>(static_cast<TDbLayer*>(made.release()));
}

// The password through the filer: scrambled in the file, plain in memory.
void DefinePassword(TAdvFiler& filer, std::string& password) {
  // One path serves both directions: when writing, `stored` goes out scrambled and is turned back
  // into the same password; when reading, the filer replaces `stored` before it is unscrambled.
  std::string stored = ScrambleString(password, kSqlPasswordScrambleKey);
  filer.Field("Password").DefineString(stored);
  password = UnscrambleString(stored, kSqlPasswordScrambleKey);
}

bool Reading(TAdvFiler& filer) { return IsA<TAdvReader>(&filer); }

// Reads a trailing key only when the next value has its type.
bool Present(TAdvFiler& filer, TAdvFilerType type) {
  // Writing stores every key. Reading looks at the type alone, not at the key's name, so the order
  // of optional keys is part of the format: a new one between two of the same type would take its
  // neighbour's value.
  return !Reading(filer) || filer.Peek() == type;
}

// `mask` when masks are used and it is not empty, else "*".
std::string EffectiveMask(bool use, const std::string& mask) {
  // With `use` false, "Sales*" gives "*"; with `use` true, "Sales*" stays and an empty mask gives
  // "*".
  return use && !mask.empty() ? mask : "*";
}

// Removes the inputs of `container` whose names `mask` does not match.
void RemoveUnmatched(TContainer& container, const TAdvMask& mask) {
  // Backwards, so that a deletion does not shift the inputs still to be visited.
  for (int32_t i = container.GetInputCount() - 1; i >= 0; --i) {
    if (!mask.Matches(container.GetInput(i)->Name())) container.DeleteInput(i);
  }
}

}  // namespace

// ---- TSqlHost -------------------------------------------------------------------

TSqlHost::TSqlHost() = default;

TDbLayer* TSqlHost::Layer() const {
  // LayerClass is virtual, so the concrete host decides what is made; a layer given through
  // SetLayer is kept.
  if (!layer_) layer_ = MakeLayer(LayerClass());
  return layer_.get();
}

void TSqlHost::SetTimeout(int32_t seconds) {
  timeout_ = seconds;
  Layer()->SetTimeout(seconds);
}

const char kIntegratedLoginRefused[] =
    "Windows Authentication is not available in this version. Open the server's properties "
    "and enter a user name and password.";

void TSqlHost::ConfigureLayer() {
  // The setters for user and password change this object only, so the layer learns of them here.
  Layer()->Configure(Name(), "", username_, password_);
  Layer()->SetTimeout(timeout_);
}

bool TSqlHost::Verify() {
  // Each failure to reach the server is of style File: the import checks
  // the host again while it fails.
  if (UsesIntegratedLogin()) {
    Issues()->AddFileFailure(sqlservers::EFolder(this, "Verify", kIntegratedLoginRefused));
    SetEnabled(false);
    return false;
  }
  if (!search_for_new_) {
    // Disabled databases are checked too, and the first failure ends the loop. The host itself
    // stays enabled on this path.
    for (int32_t i = 0; i < GetInputCount(); ++i) {
      if (!GetInput(i)->Verify()) return false;
    }
    return true;
  }
  try {
    // Only errors that concern the whole server arrive here; those of a single database are caught
    // in SearchServer and leave the result true.
    SearchServer();
    return true;
  } catch (const std::exception& e) {
    Issues()->AddFileFailure(e);
    SetEnabled(false);
    return false;
  }
}

void TSqlHost::SearchServer() {
  const std::string database_mask = EffectiveMask(use_mask_, mask_);
  TRef<TAdvMask> databases = TAdvMask::Create(database_mask);
  TRef<TAdvMask> tables = TAdvMask::Create(EffectiveMask(use_mask_, table_mask_));
  // Inputs outside the mask go before the server is contacted, so they are gone even when the
  // listing then fails.
  if (database_mask != "*") RemoveUnmatched(*this, *databases);
  ConfigureLayer();
  std::vector<std::string> names;
  Layer()->ListDatabases(names);
  for (const std::string& name : names) {
    if (!databases->Matches(name)) continue;
    // Caught for each database, so one that cannot be listed does not keep the others from being
    // added.
    try {
      AddDatabase(name, *tables);
    } catch (const std::exception& e) {
      Issues()->AddException(e);
    }
  }
}

void TSqlHost::AddDatabase(const std::string& name, const TAdvMask& table_mask) {
  auto* database = static_cast<TSqlDatabase*>(ForceInput(name, TSqlDatabase::ClassInfo()));
  // Set anew on every search, for databases already known as well: a wizard listing unticks them,
  // a normal search enables them.
  database->SetEnabled(!updating_for_wizard_);
  if (table_mask.Mask() != "*") RemoveUnmatched(*database, table_mask);
  std::vector<std::string> tables;
  Layer()->ListTables(name, tables);
  for (const std::string& table : tables) {
    // A table that is already an input is skipped, which keeps the user's choice of enabled or
    // disabled.
    if (!table_mask.Matches(table) || database->HasInput(table)) continue;
    try {
      database->ForceInput(table, TSQLTable::ClassInfo())->SetEnabled(!updating_for_wizard_);
    } catch (const std::exception& e) {
      Issues()->AddException(e);
    }
  }
}

void TSqlHost::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TSqlHost*>(source);
  username_ = other->username_;
  password_ = other->password_;
  integrated_ = other->integrated_;
  mask_ = other->mask_;
  table_mask_ = other->table_mask_;
  use_mask_ = other->use_mask_;
  updating_for_wizard_ = other->updating_for_wizard_;
  search_for_new_ = other->search_for_new_;
  timeout_ = other->timeout_;
  // The layer's settings are copied into this host's own layer; the two hosts never share one.
  Layer()->Assign(other->Layer());
}

void TSqlHost::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Username").DefineString(username_);
  DefinePassword(filer, password_);
  filer.Field("Integrated").DefineBoolean(integrated_);
  // A file that ends its host keys at "Integrated" has no string next, so the mask keeps its
  // default "*".
  if (Present(filer, TAdvFilerType::String)) filer.Field("Mask").DefineString(mask_);
  if (Present(filer, TAdvFilerType::String)) filer.Field("TableMask").DefineString(table_mask_);
  if (Present(filer, TAdvFilerType::Boolean)) filer.Field("UseMask").DefineBoolean(use_mask_);
  if (Present(filer, TAdvFilerType::Boolean)) {
    filer.Field("UpdatingForWizard").DefineBoolean(updating_for_wizard_);
  }
  if (Present(filer, TAdvFilerType::Boolean)) {
    filer.Field("SearchForNew").DefineBoolean(search_for_new_);
  }
  if (Present(filer, TAdvFilerType::Integer)) filer.Field("Timeout").DefineInteger(timeout_);
}

void TSqlHost::Load(TAdvFiler& filer) {
  inherited::Load(filer);
  ConfigureLayer();
}

const TAdvClassInfo& TMsSqlHost::LayerClass() const { return TMsSqlLayer::ClassInfo(); }

void TMsSqlHost::RefreshAll() { ListForWizard(); }

bool TSqlHost::ListForWizard() {
  // Verify reads the masks from the fields, hence the swap and the later restore. SearchForNew
  // must already be on, otherwise Verify only checks the inputs present and lists nothing.
  const std::string database_mask = DatabaseMask();
  const std::string table_mask = TableMask();
  SetDatabaseMask("*");
  SetTableMask("*");
  SetUseMask(true);
  SetUpdatingForWizard(true);
  const bool listed = Verify();
  SetDatabaseMask(database_mask);
  SetTableMask(table_mask);
  SetUseMask(false);
  SetUpdatingForWizard(false);
  return listed;
}

const TAdvClassInfo& TMySqlHost::LayerClass() const { return TMySqlLayer::ClassInfo(); }

// ---- TSqlDatabase ---------------------------------------------------------------

bool TSqlDatabase::Verify() {
  for (int32_t i = 0; i < GetInputCount(); ++i) {
    TInput* table = GetInput(i);
    // Disabled tables are passed over, so a database with none enabled verifies as true.
    if (table->Enabled() && !table->Verify()) return false;
  }
  return true;
}

TDbLayer* TSqlDatabase::GetHostLayer() const {
  // Asked of the parent at each call instead of being kept, so a layer exchanged by SetLayer is
  // picked up.
  const auto* host = AdvCast<const TSqlHost>(Parent());
  return host ? host->Layer() : nullptr;
}

// ---- TSQLServer -----------------------------------------------------------------

TSQLServer::TSQLServer() = default;

TDbLayer* TSQLServer::Layer() const {
  if (!layer_) layer_ = MakeLayer(LayerClass());
  return layer_.get();
}

void TSQLServer::SetTimeout(int32_t seconds) {
  timeout_ = seconds;
  Layer()->SetTimeout(seconds);
}

void TSQLServer::ConfigureLayer() {
  Layer()->Configure(Name(), database_, username_, password_);
  Layer()->SetTimeout(timeout_);
}

std::string TSQLServer::GetConnection() {
  // Refused before the layer is touched.
  if (UsesIntegratedLogin()) Error("GetConnection", kIntegratedLoginRefused);
  ConfigureLayer();
  return Layer()->GetConnectionString();
}

bool TSQLServer::Verify() {
  try {
    if (UsesIntegratedLogin()) Error("Verify", kIntegratedLoginRefused);
    ConfigureLayer();
    // Without a database there is nothing to list: false, but no issue, and the server stays
    // enabled.
    if (database_.empty()) return false;
    std::vector<std::string> tables;
    Layer()->ListTables(database_, tables);
    for (const std::string& name : tables) {
      TInput* table = ForceInput(name, TSQLTable::ClassInfo());
      // A failing table costs only itself: with three tables and one failing, that one is disabled
      // and the result is still true.
      if (!table->Verify()) table->SetEnabled(false);
    }
    return true;
  } catch (const std::exception& e) {
    // Of style File, as a table's: the import checks them again while they
    // fail.
    Issues()->AddFileFailure(e);
    SetEnabled(false);
    return false;
  }
}

void TSQLServer::GetLocation(std::string& text) const {
  // Parent "srv" or "srv/" with name "db/" gives "srv/db": one delimiter between the two, and the
  // trailing one is cut below.
  if (const auto* parent = AdvCast<const TSQLServer>(Parent())) {
    text = parent->Name();
    if (!text.empty() && text.back() != '/') text += '/';
    text += Name();
  } else {
    inherited::GetLocation(text);
  }
  while (!text.empty() && text.back() == '/') text.pop_back();
}

double TSQLServer::GetModified() const {
  // Stays 0 when there are no inputs.
  double latest = 0;
  for (int32_t i = 0; i < GetInputCount(); ++i) latest = std::max(latest, GetInput(i)->GetModified());
  return latest;
}

void TSQLServer::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TSQLServer*>(source);
  username_ = other->username_;
  password_ = other->password_;
  database_ = other->database_;
  integrated_ = other->integrated_;
  timeout_ = other->timeout_;
  Layer()->Assign(other->Layer());
}

void TSQLServer::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Username").DefineString(username_);
  DefinePassword(filer, password_);
  filer.Field("Database").DefineString(database_);
  filer.Field("Integrated").DefineBoolean(integrated_);
  if (Present(filer, TAdvFilerType::Integer)) filer.Field("Timeout").DefineInteger(timeout_);
}

void TSQLServer::Load(TAdvFiler& filer) {
  inherited::Load(filer);
  ConfigureLayer();
}

const TAdvClassInfo& TMsSqlServer::LayerClass() const { return TMsSqlLayer::ClassInfo(); }
const TAdvClassInfo& TMySqlServer::LayerClass() const { return TMySqlLayer::ClassInfo(); }

void ContainerKeepSelected(TContainer& container) {
  // Both loops run backwards because they delete. Inputs that are not containers are left alone,
  // and an enabled database stays even when it loses all its tables.
  for (int32_t i = container.GetInputCount() - 1; i >= 0; --i) {
    auto* database = AdvCast<TContainer>(container.GetInput(i));
    if (!database) continue;
    if (!database->Enabled()) {
      container.DeleteInput(i);
      continue;
    }
    for (int32_t j = database->GetInputCount() - 1; j >= 0; --j) {
      if (!database->GetInput(j)->Enabled()) database->DeleteInput(j);
    }
  }
}
