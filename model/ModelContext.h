#pragma once

// What the model asks of the program around it, through one small injected
// interface, so that the model builds and is tested without the application:
// publishing changed shared files to the other running instances, the
// readers of older data forms (filled by the upgrades code), and problems in
// stored data that do not stop the work.
//
// The default context does nothing and has no readers; the application
// installs its own at start-up, tests install recording ones. Called on the
// thread that changes or loads the data (the main thread in the program).

#include <cstdint>
#include <string>

class TCatalogue;
class TDrilldowns;
class TMetrics;
class TProfiles;
class TStorage;
class TStorageUpgradeRunner;
class TStringAliases;

class TModelContext {
 public:
  virtual ~TModelContext() = default;

  // Publishes the alias files and the catalogue to the other running
  // instances (nothing while a shared-file update is under way).
  virtual void PublishAliases() {}

  // Reads the version-3 alias file at `path` into `group`, replacing its
  // aliases. False when no reader is installed; errors of the reader pass.
  virtual bool ReadVersion3Aliases(const std::string& /*path*/, TStringAliases& /*group*/) {
    return false;
  }
  // Reads the generation-1 catalogue at `path` and adds its groups to
  // `catalogue`. False when no reader is installed; errors of the reader pass.
  virtual bool ReadGeneration1Catalogue(const std::string& /*path*/, TCatalogue& /*catalogue*/) {
    return false;
  }

  // Publishes the profiles file to the other running instances.
  virtual void PublishProfiles() {}
  // Read the generation-1 (large-capacity) and the version-3 profiles file
  // at `path` into `profiles`, replacing its profiles. False when no reader
  // is installed or the file is not of that form; errors of the reader pass.
  virtual bool ReadGeneration1Profiles(const std::string& /*path*/, TProfiles& /*profiles*/) {
    return false;
  }
  virtual bool ReadVersion3Profiles(const std::string& /*path*/, TProfiles& /*profiles*/) {
    return false;
  }

  // The application's catalogue and profiles file (borrowed), which the
  // profilers classify with; none while the application has not loaded them.
  virtual TCatalogue* ApplicationCatalogue() { return nullptr; }
  virtual TProfiles* ApplicationProfiles() { return nullptr; }

  // A problem in loaded or changed data that the work goes on around (an
  // alias relation loop); shown to the user or logged.
  virtual void ReportProblem(const std::string& /*text*/) {}

  // The settings' default storages folder ("Paths", entry "Storages"), where
  // upgraded copies of old storages go; empty when the program has none.
  virtual std::string StoragesFolder() { return {}; }
  // Opens a storage of the workspace by its path (the storages module's
  // OpenStorage): the workspace's open storage, borrowed, or none after the
  // failure was reported to the user. None without a workspace.
  virtual TStorage* OpenStorage(const std::string& /*path*/) { return nullptr; }
  // Makes and runs upgrades of old storages (the storages dock); none when
  // the program has no upgrades.
  virtual TStorageUpgradeRunner* StorageUpgradeRunner() { return nullptr; }

  // The settings' "SummarySort" entry of a collection name: the beginning of
  // the title of the column its charts and percentages use; empty for none.
  virtual std::string SummarySort(const std::string& /*collection_name*/) { return {}; }

  // The settings' units and costs ("Metrics"), borrowed, which report texts
  // describe amounts with; none while the program has no settings.
  virtual const TMetrics* ApplicationMetrics() { return nullptr; }
  // The settings' "Sessions": milliseconds within which the hit times of a
  // user, site or address join one browsing span (a session times out one
  // millisecond later). Collections read it once, when they are made, on
  // the thread that builds the analysis.
  virtual int64_t Sessions() { return 300000; }
  // The settings' "PageThreshold": seconds within which a user's hits make
  // one page view.
  virtual int32_t PageThreshold() { return 10; }

  // The drilldown catalogue (the drilldown module's), borrowed and only
  // read, through which a level makes the source collection a derived one
  // needs (CreateByName). The default is the model's standard catalogue.
  virtual const TDrilldowns& DrilldownCatalogue();
};

// The installed context, or the default one.
TModelContext& ModelContext();
// Installs `context` (not owned; it must stay alive while installed), or the
// default one for none. Answers the one installed before.
TModelContext* SetModelContext(TModelContext* context);
