#pragma once

// Whether the Word reports can be made: OfficeAvailable asks the converter
// that has LibreOffice turn a report into a Word document. OfficeVersionOf
// reads the versions of a word processor's registry key names. Main thread
// only.

#include <string>
#include <vector>

// The highest version the key names give: a name that is not empty and
// begins with a digit is read as a decimal number (0 when it cannot be), and
// a 0 from a name with a '.' becomes the number before its first '.'.
double OfficeVersionOf(const std::vector<std::string>& key_names);

// Whether the Word reports can be made here: the converter of the styles
// folder (ending with its delimiter) runs, LibreOffice and its Python bridge
// being installed. Starts a program; false when anything fails.
bool OfficeAvailable(const std::string& styles_folder);
