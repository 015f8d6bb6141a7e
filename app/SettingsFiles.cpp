/*
 * Loads and saves the settings file and turns exceptions from the filer into a false result, so
 * the program can go on with its defaults.
 */
#include "app/SettingsFiles.h"

#include <exception>

#include "app/Logs.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"

bool LoadSettingsFile(TAdvPersistent& root, const std::string& file, TLog* log) {
  // A missing file is no failure: nothing is copied or logged.
  if (!FileExists(file)) return false;
  std::string reason;
  try {
    root.LoadFromFileWith(file, &TAdvXMLReader::ClassInfo());
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
  }
  const std::string backup = file + ".bak";
  // Copied before returning, while the unreadable file is still in place; the result only chooses
  // the wording of the log entry.
  const bool kept = FileCopy(file, backup, false);
  if (log) {
    log->Write("The settings file " + file + " could not be loaded (" + reason + "); " +
                   (kept ? "it is kept as " + backup : "it could not be kept as " + backup),
               2);
  }
  return false;
}

bool SaveSettingsFile(TAdvPersistent& root, const std::string& file) {
  try {
    root.SaveToFileWith(file, &TAdvXMLWriter::ClassInfo(), kSecretDocumentMode);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
