#pragma once

// The program's plain text log. Each line is
//
//   "[" yyyy-mm-dd hh:nn:ss "] " prefix message CR LF
//
// with the local time of the clock in force (foundation/support/Clocks.h, so
// tests pin it), and the prefix of the line's level: none (0), "INFO: " (1),
// "WARNING: " (2), "ERROR: " (3). A line is at most kLineSize bytes; a longer
// message is cut at a UTF-8 character boundary so that the line still ends
// with CR LF.
//
// Every line is appended to each file of the log, which is opened, written,
// flushed and closed again under the log's lock: other programs can read the
// file between lines, and a file deleted meanwhile is made again (with its
// folder) by the next line. Appends are atomic between processes too, so the
// lines of several writers never mix. Any thread may write.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStreamLists.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/threads/AdvCriticals.h"

class TAdvFile;

// The abstract log with its level filter: a set of the levels 0..7 kept in
// one byte (bit n = level n).
class TLog : public TAdvPersistent {
  ADV_ABSTRACT_CLASS(TLog, TAdvPersistent)

  // Levels 0, 2 and 3.
  static constexpr uint8_t kDefaultFilter = 13;
  // All four levels the program writes.
  static constexpr uint8_t kAllLevels = 15;

  uint8_t Filter() const { return filter_; }
  void SetFilter(uint8_t filter) { filter_ = filter; }
  // True when a line of `level` passes the filter (levels above 7 never do).
  bool Accepts(int level) const { return level >= 0 && level <= 7 && (filter_ >> level) & 1; }

  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Write(std::string_view message, int level) = 0;

  void Assign(const TAdvObject* source) override;
  // "Filter": a set of one byte.
  void Define(TAdvFiler& filer) override;

 private:
  uint8_t filter_ = kDefaultFilter;
};

// The files of a text log. Each item is stored as its path alone ("Filename").
class TLogFiles : public TAdvFiles {
  ADV_CLASS(TLogFiles, TAdvFiles)

  // Adds a file named `path` (not opened).
  void AddFile(const std::string& path);

 protected:
  void DefineItem(TAdvFiler& filer, int32_t index) override;
};

class TTextLog : public TLog {
  ADV_CLASS(TTextLog, TLog)

  static constexpr std::size_t kLineSize = 8192;

  TTextLog();

  // Nothing: the files are opened for each line.
  void Open() override {}
  void Close() override {}
  void Write(std::string_view message, int level) override;

  // The log's files; change them only while no other thread writes.
  TLogFiles& Files() { return *files_; }

  // Makes the folder of `file` with every missing parent and creates the
  // file empty. Called for a file that does not exist when a line comes.
  virtual void PrepareFile(TAdvFile& file);

  // The filter and, under the lock, the file list.
  void Assign(const TAdvObject* source) override;
  // After the filter, under the lock: a single "Filename" (read only when
  // the next value is a string; it adds one file) or the object "Files".
  void Define(TAdvFiler& filer) override;

  // The line a message of `level` becomes at `now` (a date-time), as the
  // header describes; at most kLineSize bytes.
  static void FormatLine(std::string& line, double now, std::string_view message, int level);

 private:
  void AppendTo(TAdvFile& file);

  TRef<TLogFiles> files_;
  TAdvCritical lock_;
  std::string line_;  // the buffer, kLineSize bytes reserved
};

// The program's own log, as the application makes it at start: every level
// the program writes (kAllLevels), the one file `settings_folder` +
// "Tallador.log" (the folder made with its missing parents), and the first
// line, of level 0: `maker` + " " + `product_name` + " starting up".
TRef<TTextLog> StartProgramLog(const std::string& settings_folder, std::string_view maker,
                               std::string_view product_name);
