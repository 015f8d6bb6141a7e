#pragma once

// TProfilesModule: the document module of the workspace's profiles (keyword
// classes), kept in ".Profiles" files. It loads and saves them, merges
// other profile files in, imports, merges and exports them as CSV, and
// lends out the one shared profiler. Failures become lines of style 7 in
// its synopsis, "Profile Summary".
//
// Every bulk change runs with the shared files' update guard raised and
// ends with one change notification of the profiles.
//
// The shared profiler's user count changes only on the thread that made
// the module (the main thread): the engines acquire and release it in their
// Initialise and Finalise, and give it to one worker at a time. A call from
// another thread raises and changes nothing.

#include <cstdint>
#include <string>
#include <thread>

#include "app/modules/SharedDocumentModules.h"
#include "reports/engines/ProfilerSources.h"

class TProfiles;

class TProfilesModule : public TSharedDocumentModule, public TProfilerSource {
  ADV_CLASS(TProfilesModule, TSharedDocumentModule)

  // Extension ".Profiles"; no profile; no shared profiler.
  TProfilesModule();

  // Owned.
  TProfiles& Profiles() const { return *profiles_; }

  // Removes every profile.
  void Clear() override;
  // The profiles.
  TAdvPersistent& Document() override;
  // The profiles' change notification (which publishes them).
  void Changed() override;
  // Reads the profiles from the file, guarded; a failure reports "Unable to
  // open from file <b>%s.</b>" (the path without Folder). The change
  // notification follows in every case.
  bool TryLoadFromFile(const std::string& file) override;
  // No profile.
  bool IsEmpty() override;

  // Merges a profiles file of the current form, of the first large-capacity
  // generation or of version 3 into the profiles; a failure reports "Unable
  // to merge from file <b>%s.</b>" and changes nothing.
  virtual void Merge(const std::string& file);
  // Replaces the profiles by those of the CSV file; on failure they stay as
  // they were and "Unable to import from file <b>%s.</b>" is reported.
  virtual void ImportCsv(const std::string& file);
  // Failure: "Unable to export to file <b>%s.</b>".
  virtual void ExportCsv(const std::string& file);
  // Adds the CSV file's profiles, keeping what exists; failure: "Unable to
  // merge from import file <b>%s.</b>".
  virtual void MergeCsv(const std::string& file);

  // The shared profiler, made on first use; every call adds one user.
  TProfiler* AcquireProfiler() override;
  // The shared profiler loses one user and is freed when none is left; any
  // other profiler is freed at once (the caller's one reference).
  void ReleaseProfiler(TProfiler* profiler) override;
  // The shared profiler's users; 0 when there is none.
  int32_t ProfilerUsers() const { return profiler_users_; }

 protected:
  ~TProfilesModule() override;

 private:
  // Raises unless called on the thread that made the module.
  void CheckOwnerThread(const char* method) const;

  TRef<TProfiles> profiles_;
  TRef<TProfiler> profiler_;
  int32_t profiler_users_ = 0;
  std::thread::id owner_thread_;
};
