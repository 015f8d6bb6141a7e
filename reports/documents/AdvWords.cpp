/*
 * Turns a finished RTF report into a Word document by running a Python converter script as a
 * separate process. Open first checks that the script can run and raises an error if not, so that
 * a report is not written in vain. Close finishes the RTF file and then converts it in place.
 * Failures travel as text, where an empty string means success, until Open or Close raises them as
 * EAdvWord.
 */
#include "reports/documents/AdvWords.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvPaths.h"
#include "platform/PrivateFolders.h"
#include "platform/Processes.h"

namespace {

// The python the LibreOffice bridge is installed for: the system's, else
// the first on PATH.
std::string WordConverterPython() {
  std::error_code ignored;
  if (std::filesystem::exists("/usr/bin/python3", ignored)) return "/usr/bin/python3";
  return "python3";
}

// Runs the converter with `arguments`; answers its failure text, or empty
// when it succeeded. `stop_requested`, when set, can end it early.
std::string RunWordConverter(const std::string& script, std::vector<std::string> arguments,
                             int timeout_ms, std::function<bool()> stop_requested = {}) {
  arguments.insert(arguments.begin(), script);
  platform::ProcessLimits limits;
  limits.timeout_ms = timeout_ms;
  limits.stop_requested = std::move(stop_requested);
  platform::ProcessRun run;
  const int error =
      platform::RunProcessWithInput(WordConverterPython(), arguments, {}, limits, run);
  if (error != 0) return "python3 could not be started: " + std::string(std::strerror(error));
  // Asked before the exit status, so that a run ended from here is reported by its cause and not
  // by the signal that ended it.
  if (run.stopped) return TAdvWord::kConversionStopped;
  if (run.timed_out) {
    return "The conversion took longer than " + std::to_string(timeout_ms / 1000) +
           " seconds and was ended";
  }
  if (run.status.exited && run.status.exit_code == 0) return {};
  std::string text = run.errors;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::size_t last_line = text.rfind('\n');
  // Keeps the last line of the error output, which in a Python traceback names the exception:
  // "Traceback ...", "ValueError: x" gives "ValueError: x".
  if (last_line != std::string::npos) text.erase(0, last_line + 1);
  // A failure without output still needs a text, since callers take an empty answer for success.
  if (text.empty()) {
    text = run.status.exited
               ? "The converter ended with status " + std::to_string(run.status.exit_code)
               : "The converter was ended by signal " + std::to_string(run.status.signal);
  }
  return text;
}

}  // namespace

TAdvWord::TAdvWord() {
  SetUseStyles(true);
  SetUseShading(true);
}

std::string TAdvWord::ConverterScript() const {
  if (!converter_script_.empty()) return converter_script_;
  // Without a script of its own the writer depends on StyleSheet, which then has to be set before
  // Open.
  return PathFolder(StyleSheet()) + kConverterName;
}

bool TAdvWord::ConverterAvailable(const std::string& script, std::string& reason) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(script, ignored)) {
    reason = "the converter " + script + " is missing";
    return false;
  }
  reason = RunWordConverter(script, {"--check"}, 60000);
  return reason.empty();
}

void TAdvWord::Open() {
  // Cleared before the check: if that raises, a later Close finds the document inactive and does
  // not convert.
  SetActive(false);
  std::string reason;
  if (!ConverterAvailable(ConverterScript(), reason)) {
    throw EAdvWord(this, "Open", std::string(kNotInstalled) + " (" + reason + ")", reason);
  }
  TAdvRTF::Open();
}

void TAdvWord::Close() {
  // Read before the RTF Close ends the open state. The conversion comes after it because the
  // converter opens the file by its path and needs it joined and complete.
  const bool convert = Active();
  TAdvRTF::Close();
  if (convert) Convert();
}

void TAdvWord::Convert() {
  // A stop already requested saves making the profile folder and starting the process.
  if (stop_requested_ && stop_requested_()) {
    throw EAdvWord(this, "Close", kConversionStopped, kConversionStopped);
  }
  std::string folder = Volume() ? Volume()->Name() : std::string();
  // The volume's name serves as the folder path: "/out" and "r.doc" become "/out/r.doc". Without a
  // volume the file name stands alone.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string profile = profile_folder_;
  const bool private_profile = profile.empty();
  if (private_profile) {
    profile = platform::MakePrivateFolder(std::filesystem::temp_directory_path().string() + "/",
                                          "tallador-office-");
    if (profile.empty()) {
      throw EAdvWord(this, "Close", "No private folder for the conversion", std::strerror(errno));
    }
  }
  const std::string failure =
      RunWordConverter(ConverterScript(),
                       // One argument each, name and value joined: a title beginning with
                       // "--" stays a title.
                       {"--document=" + folder + FileName(), "--title=" + Title(),
                        "--template=" + StyleSheet(), "--profile=" + profile},
                       kConversionTimeoutMs, stop_requested_);
  // Deleted before the failure is raised, so a failed conversion leaves no private folder behind;
  // a folder set by the caller is kept.
  if (private_profile) FolderDeleteAll(profile);
  if (!failure.empty()) throw EAdvWord(this, "Close", failure, failure);
}
