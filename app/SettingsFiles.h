#pragma once

// Reading and writing the settings file: the application object (which
// holds the settings) as the root object of an XML file.
//
// A settings file that exists but cannot be read is copied to the same name
// with ".bak" appended, and the failure is logged as a warning, before
// anything is written: the next save writes the defaults over the file, and
// the user's own settings would otherwise be lost without a trace. The file
// is written with mode 0600 (it holds the mail password), through a
// temporary file renamed over the old one.

#include <string>

class TAdvPersistent;
class TLog;

// Reads `root` from `file`. False when the file is missing or could not be
// read (then kept as "<file>.bak" and, when `log` is given, logged); `root`
// keeps the defaults for whatever was not read.
bool LoadSettingsFile(TAdvPersistent& root, const std::string& file, TLog* log);

// Writes `root` to `file`; false when that failed (nothing raises).
bool SaveSettingsFile(TAdvPersistent& root, const std::string& file);
