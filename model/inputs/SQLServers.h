#pragma once

// Database servers as container inputs. A host (TSqlHost) holds one database
// input per database, each holding table inputs; the older single-database
// server input (TSQLServer) holds table inputs directly.
//
// Stored forms, after TContainer's keys:
//   TSqlHost:   "Username" string, "Password" string (scrambled), "Integrated"
//               boolean, "Mask" string, "TableMask" string, "UseMask" boolean,
//               "UpdatingForWizard" boolean, "SearchForNew" boolean,
//               "Timeout" integer; from "Mask" on each is read only when
//               the next value has its type, so older files load defaults.
//   TSQLServer: "Username", "Password" (scrambled), "Database" strings,
//               "Integrated" boolean, "Timeout" integer (read when present).
// The password is scrambled with the SQL password key in the file and plain
// in memory; it is never shown or put into an issue.

#include <cstdint>
#include <string>
#include <utility>

#include "model/inputs/Containers.h"
#include "model/inputs/DbLayers.h"

namespace sqlservers {
// The server inputs' own errors (namesake of the folder inputs' error).
ADV_EXCEPTION(EFolder, EAdvanced);
}  // namespace sqlservers

// Logging in as the current user ("Windows Authentication") is not offered
// here: a server stored with that choice and no user name keeps it, and
// every connection to it is refused with this reason.
extern const char kIntegratedLoginRefused[];

class TSqlHost : public TContainer {
  ADV_CLASS(TSqlHost, TContainer)

  TSqlHost();

  // Owned, of LayerClass, made on first use; configured from the input
  // after a load.
  TDbLayer* Layer() const;
  // Takes `layer` in place of one of LayerClass: whoever lists a server
  // decides how it is reached (none: one of LayerClass again on next use).
  void SetLayer(TRef<TDbLayer> layer) { layer_ = std::move(layer); }
  const std::string& Username() const { return username_; }
  void SetUsername(std::string_view name) { username_.assign(name); }
  const std::string& Password() const { return password_; }
  void SetPassword(std::string_view password) { password_.assign(password); }
  bool Integrated() const { return integrated_; }
  void SetIntegrated(bool integrated) { integrated_ = integrated; }
  // The stored login is the current user's (refused: see above).
  bool UsesIntegratedLogin() const { return integrated_ && username_.empty(); }
  const std::string& DatabaseMask() const { return mask_; }
  void SetDatabaseMask(std::string_view mask) { mask_.assign(mask); }
  const std::string& TableMask() const { return table_mask_; }
  void SetTableMask(std::string_view mask) { table_mask_.assign(mask); }
  bool UseMask() const { return use_mask_; }
  void SetUseMask(bool use) { use_mask_ = use; }
  bool UpdatingForWizard() const { return updating_for_wizard_; }
  void SetUpdatingForWizard(bool updating) { updating_for_wizard_ = updating; }
  bool SearchForNew() const { return search_for_new_; }
  void SetSearchForNew(bool search) { search_for_new_ = search; }
  int32_t Timeout() const { return timeout_; }
  // The host's and its layer's.
  void SetTimeout(int32_t seconds);

  // The class of the access layer.
  virtual const TAdvClassInfo& LayerClass() const { return TDbLayer::ClassInfo(); }
  // Verifies with everything found coming in unchosen (MS SQL); a plain
  // Verify for MySQL.
  virtual void RefreshAll() { Verify(); }
  // Reads every database and table of the server (masks "*" for this
  // listing only), each coming in unchosen for the user to pick; the masks
  // are kept and the mask use and wizard flags cleared afterwards. Answers
  // Verify's result: false when the server could not be listed.
  bool ListForWizard();
  // Checks the databases, or with SearchForNew reads the server's databases
  // and tables into inputs (by the masks when they are used).
  bool Verify() override;
  void GetKind(std::string& text) const override { text = "Server"; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;

 protected:
  // The layer takes the name as server, the user and the password, no
  // database and the time-out.
  void ConfigureLayer();

 private:
  void SearchServer();
  void AddDatabase(const std::string& name, const class TAdvMask& table_mask);

  mutable TRef<TDbLayer> layer_;
  std::string username_;
  std::string password_;
  bool integrated_ = false;
  std::string mask_ = "*";
  std::string table_mask_ = "*";
  bool use_mask_ = false;
  bool updating_for_wizard_ = false;
  bool search_for_new_ = false;
  int32_t timeout_ = 60;
};

class TMsSqlHost : public TSqlHost {
  ADV_CLASS(TMsSqlHost, TSqlHost)
  const TAdvClassInfo& LayerClass() const override;
  void RefreshAll() override;
};

class TMySqlHost : public TSqlHost {
  ADV_CLASS(TMySqlHost, TSqlHost)
  const TAdvClassInfo& LayerClass() const override;
};

// One database of a host; its inputs are its tables.
class TSqlDatabase : public TContainer {
  ADV_CLASS(TSqlDatabase, TContainer)

  // Its enabled tables verified in order until one fails.
  bool Verify() override;
  void GetKind(std::string& text) const override { text = "Database"; }
  // The host's layer; none outside a host. Borrowed.
  TDbLayer* GetHostLayer() const;
};

// The older input of one database of a server.
class TSQLServer : public TContainer {
  ADV_CLASS(TSQLServer, TContainer)
  ADV_RAISES(sqlservers::EFolder)

  TSQLServer();

  // Owned, of LayerClass, made on first use.
  TDbLayer* Layer() const;
  const std::string& Username() const { return username_; }
  void SetUsername(std::string_view name) { username_.assign(name); }
  const std::string& Password() const { return password_; }
  void SetPassword(std::string_view password) { password_.assign(password); }
  const std::string& Database() const { return database_; }
  void SetDatabase(std::string_view database) { database_.assign(database); }
  bool Integrated() const { return integrated_; }
  void SetIntegrated(bool integrated) { integrated_ = integrated; }
  // The stored login is the current user's (refused: see above).
  bool UsesIntegratedLogin() const { return integrated_ && username_.empty(); }
  int32_t Timeout() const { return timeout_; }
  void SetTimeout(int32_t seconds);

  virtual const TAdvClassInfo& LayerClass() const { return TDbLayer::ClassInfo(); }
  // The connection string of the server's database (each data set connects
  // with it); raises kIntegratedLoginRefused for the current user's login.
  std::string GetConnection();
  // Lists the database's tables into inputs; each that does not verify is
  // disabled. True when a database is set; an error becomes an issue and
  // disables the server.
  bool Verify() override;
  void GetKind(std::string& text) const override { text = "SQL Server"; }
  // Joined to a parent server's name as a path; no trailing delimiter.
  void GetLocation(std::string& text) const override;
  // The latest of its inputs'.
  double GetModified() const override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;

 private:
  void ConfigureLayer();

  mutable TRef<TDbLayer> layer_;
  std::string username_;
  std::string password_;
  std::string database_;
  bool integrated_ = true;
  int32_t timeout_ = 60;
};

class TMsSqlServer : public TSQLServer {
  ADV_CLASS(TMsSqlServer, TSQLServer)
  const TAdvClassInfo& LayerClass() const override;
};

class TMySqlServer : public TSQLServer {
  ADV_CLASS(TMySqlServer, TSQLServer)
  const TAdvClassInfo& LayerClass() const override;
};

class TSQLServers : public TContainers {
  ADV_CLASS(TSQLServers, TContainers)
};

// In a host's tree, removes each database that is not enabled and, in an
// enabled database, each table that is not enabled.
void ContainerKeepSelected(TContainer& container);
