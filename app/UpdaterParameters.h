#pragma once

// What the maker's update client is told about the installed product, and
// its start. The client is not ours: it reads a small parameter file named
// on its command line ("/file", path) and, when waited for, answers in the
// low byte of its exit code (bit 0: updates are available).
//
// The parameter file, lines ended by CR LF, in this order:
//   "/" + the letters of the set flag bits in the order q, c, e, n, t (bits
//       0 to 4), only when some flag is set;
//   "frn=" product folder name, "ape=" program file name, "apf=" program
//   folder (with its trailing '/'), "hwnd=" window handle (unsigned);
//   one "exf=" line per exclusion, one "fmsk=" per file mask, one "spf=" per
//   shared program file.
// It is made new, mode 0600, in a private folder of its own below the
// temporary folder, and left there for the client: the program never
// deletes it (the client may still read it after a launch returns).
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class TUpdaterParameters {
 public:
  // Bit 4 ("t"): added by Launch and RunAndWait.
  static constexpr uint8_t kStartedFlag = 16;
  // What RunAndWait answers for a client that exists but did not start or
  // did not exit by itself.
  static constexpr int32_t kNotRun = 255;

  explicit TUpdaterParameters(std::string client_path);

  // Flags 0, the three texts empty, window 0, exclusions and file masks
  // emptied; the shared program files are kept.
  void Reset();

  const std::string& ClientPath() const { return client_path_; }
  uint8_t flags = 0;
  std::string product_folder_name;
  std::string program_file_name;
  std::string program_folder;
  uint32_t window_handle = 0;
  std::vector<std::string> exclusions;
  std::vector<std::string> file_masks;
  std::vector<std::string> shared_program_files;

  // The parameter file's text for the flags as they are.
  std::string ParameterText() const;
  // Writes a new parameter file; its path (raises when it cannot be made or
  // written).
  std::string WriteParameterFile() const;

  // Adds bit 4, writes the file and starts the client without waiting; a
  // client that does not start is not reported.
  void Launch();
  // 0 at once when the client file does not exist. Otherwise adds bit 4,
  // writes the file, starts the client and waits for it: the low byte of its
  // exit code, kNotRun when it did not start or was ended by a signal.
  int32_t RunAndWait();

 private:
  std::string client_path_;
};
