#pragma once

// Whether a word processor that can take the report writers' Word-compatible
// documents is installed: the highest version among the sub-keys of
// HKEY_LOCAL_MACHINE "Software\Microsoft\Office" (the registry layer's file)
// is 8 or more. Main thread only.

#include <string>
#include <vector>

// The highest version the key names give: a name that is not empty and
// begins with a digit is read as a decimal number (0 when it cannot be), and
// a 0 from a name with a '.' becomes the number before its first '.'.
double OfficeVersionOf(const std::vector<std::string>& key_names);

// OfficeVersionOf the key's sub-keys >= 8; false when anything fails (no key).
bool OfficeAvailable();
