/*
 * Loads and saves a module's document, turning failures into a report and a false answer. The two
 * paths share unread_file_: a failed read of an existing file records its name, and the next save
 * to that name first makes a backup. A whole read or a finished backup clears the record.
 */
#include "reports/tasks/DocumentModules.h"

#include <exception>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "model/ModelContext.h"

namespace {

constexpr uint8_t kFailureStyle = 7;

// The first of "<file>.bak", "<file>.bak2", ... that does not exist.
std::string FreeBackupName(const std::string& file) {
  std::string name = file + ".bak";
  for (int n = 2; FileExists(name); ++n) name = file + ".bak" + std::to_string(n);
  return name;
}

}  // namespace

void TDocumentModule::SetModified(bool modified) {
  modified_ = modified;
  Changed();
}

// Both Try methods call this inside their try blocks, so a module without a document reports a
// failure instead of raising.
TAdvPersistent& TDocumentModule::Document() {
  throw EAdvanced(this, "Document", "Document not assigned.");
}

void TDocumentModule::Load() {
  // Cleared before the read, whose answer is ignored, so the flag is false after a failed load
  // too.
  modified_ = false;
  TryLoadFromFile(folder_ + file_name_);
}

void TDocumentModule::Save() { TrySaveToFile(folder_ + file_name_); }

bool TDocumentModule::TryLoadFromFile(const std::string& file) {
  try {
    ReadDocument(file);
    return true;
  } catch (...) {
    Report("Unable to open from file <b>" + DisplayPath(file) + ".</b>", kFailureStyle);
    return false;
  }
}

void TDocumentModule::ReadDocument(const std::string& file) {
  try {
    Document().LoadFromFile(file);
    // Reading another file whole leaves the record, and so the backup, in place.
    if (unread_file_ == file) unread_file_.clear();
  } catch (const std::exception& e) {
    const auto* own = dynamic_cast<const EAdvanced*>(&e);
    KeepUnread(file, own ? own->Reason() : std::string(e.what()));
    throw;
  } catch (...) {
    KeepUnread(file, "unknown error");
    throw;
  }
}

void TDocumentModule::KeepUnread(const std::string& file, const std::string& reason) {
  if (!FileExists(file)) return;  // none yet: nothing to lose
  unread_file_ = file;
  // Also where no window shows the module's synopsis (the aliases module
  // reports none): the program's log.
  ModelContext().ReportProblem("The file " + file + " could not be read (" + reason + ").");
}

bool TDocumentModule::TrySaveToFile(const std::string& file) {
  try {
    // Must come before SaveToFile, which replaces the only whole copy. The error raised here ends
    // in the catch below, like any failed save.
    if (!BackUpUnread(file)) {
      Error("SaveToFile", "The file was not read whole and no backup copy of it could be made");
    }
    Document().SaveToFile(file);
    return true;
  } catch (...) {
    Report("Unable to save to file <b>" + DisplayPath(file) + ".</b>", kFailureStyle);
    return false;
  }
}

bool TDocumentModule::BackUpUnread(const std::string& file) {
  if (unread_file_.empty() || unread_file_ != file) return true;
  if (FileExists(file)) {
    const std::string backup = FreeBackupName(file);
    if (!FileCopy(file, backup, true)) return false;
    ModelContext().ReportProblem("The file " + file + ", which could not be read, is kept as " +
                                 backup + ".");
  }
  // Cleared only once a copy exists or the file is gone, so a refused save is refused again until
  // a backup succeeds.
  unread_file_.clear();
  return true;
}

std::string TDocumentModule::DisplayPath(const std::string& file) const {
  std::string_view shown = file;
  // With folder "C:\Data\", the file "c:\data\My.Templates" shows as "My.Templates". Escaping
  // comes last because the prefix is matched on the raw path.
  if (!folder_.empty() && shown.size() >= folder_.size() &&
      AsciiEqualsIgnoreCase(shown.substr(0, folder_.size()), folder_)) {
    shown.remove_prefix(folder_.size());
  }
  return EncodeHTML(shown);
}
