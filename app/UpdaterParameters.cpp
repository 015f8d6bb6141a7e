/*
 * Hands the update client its parameters through a text file and starts it. ParameterText turns
 * the fields into lines, WriteParameterFile puts them in a new file inside a private folder, and
 * Launch or RunAndWait passes that file's path after "/file". Launch doesn't wait and reports
 * nothing; RunAndWait returns the client's exit code.
 */
#include "app/UpdaterParameters.h"

#include <cerrno>
#include <stdexcept>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/PrivateFolders.h"
#include "platform/Processes.h"
#include "platform/SystemErrors.h"

namespace {

// A letter's position is its flag bit, so the order is part of the format.
constexpr char kUpdaterFlagLetters[] = "qcent";
constexpr char kUpdaterFilePrefix[] = "ucp";

void AppendUpdaterLine(std::string& text, const char* key, const std::string& value) {
  text += key;
  text += value;
  text += "\r\n";
}

}  // namespace

TUpdaterParameters::TUpdaterParameters(std::string client_path)
    : client_path_(std::move(client_path)) {
  // Reset leaves the client path alone, so the object can be filled again for the same client.
  Reset();
}

void TUpdaterParameters::Reset() {
  flags = 0;
  product_folder_name.clear();
  program_file_name.clear();
  program_folder.clear();
  window_handle = 0;
  exclusions.clear();
  file_masks.clear();
}

std::string TUpdaterParameters::ParameterText() const {
  std::string text;
  // Flags 11 = 1 + 2 + 8 sets bits 0, 1 and 3 and gives "/qcn"; no flags leave the line out. Bits
  // above 4 have no letter.
  if (flags != 0) {
    text += '/';
    for (int bit = 0; bit < 5; ++bit) {
      if (flags & (1u << bit)) text += kUpdaterFlagLetters[bit];
    }
    text += "\r\n";
  }
  AppendUpdaterLine(text, "frn=", product_folder_name);
  AppendUpdaterLine(text, "ape=", program_file_name);
  AppendUpdaterLine(text, "apf=", program_folder);
  AppendUpdaterLine(text, "hwnd=", std::to_string(window_handle));
  // A list repeats its key on a line for each item; an empty list writes nothing.
  for (const std::string& item : exclusions) AppendUpdaterLine(text, "exf=", item);
  for (const std::string& item : file_masks) AppendUpdaterLine(text, "fmsk=", item);
  for (const std::string& item : shared_program_files) AppendUpdaterLine(text, "spf=", item);
  return text;
}

std::string TUpdaterParameters::WriteParameterFile() const {
  // A folder of its own, so nobody else can plant or swap the file between
  // our write and the client's read.
  const std::string folder =
      platform::MakePrivateFolder(platform::TempFolder(), kUpdaterFilePrefix);
  if (folder.empty()) {
    throw std::runtime_error("Unable to create a folder for the update parameters: " +
                             platform::ErrorText(errno));
  }
  std::string path;
  const int handle = platform::MakeUniqueFile(folder, kUpdaterFilePrefix, path);
  if (handle < 0) {
    throw std::runtime_error("Unable to create the update parameters file: " +
                             platform::ErrorText(errno));
  }
  const std::string text = ParameterText();
  const bool written = platform::WriteFile(handle, text.data(), text.size());
  // Kept before the file is closed, since closing can change errno and the message would give the
  // wrong reason.
  const int error = errno;
  platform::CloseFile(handle);
  if (!written) {
    throw std::runtime_error("Unable to write the update parameters file " + path + ": " +
                             platform::ErrorText(error));
  }
  return path;
}

// A parameter file that can't be written is swallowed like a failed start, so callers needn't
// catch anything.
void TUpdaterParameters::Launch() {
  flags |= kStartedFlag;
  try {
    platform::StartDetachedProcess(client_path_, {"/file", WriteParameterFile()});
  } catch (const std::exception&) {
    // As a client that does not start: the caller carries on.
  }
}

int32_t TUpdaterParameters::RunAndWait() {
  // A missing client gives 0, the same as a client that ended with 0; kNotRun means it was present
  // but couldn't be run or didn't exit normally.
  if (!platform::FileIsPresent(client_path_)) return 0;
  flags |= kStartedFlag;
  std::string file;
  try {
    file = WriteParameterFile();
  } catch (const std::exception&) {
    return kNotRun;
  }
  platform::ProcessStatus status;
  if (platform::RunProcess(client_path_, {"/file", file}, status) != 0 || !status.exited) {
    return kNotRun;
  }
  // Keeps the low eight bits, so the result lies in 0 to 255.
  return status.exit_code & 0xFF;
}
