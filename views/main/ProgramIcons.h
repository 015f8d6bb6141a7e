#pragma once

// The program's icons, shipped as PNG files of several sizes in its "Icons"
// folder: "Tallador" for its windows, "TalladorTray" for the notification
// area during a scheduled run. Main thread only.

#include <string>

#include <QIcon>

// Every "<folder><base>-<size>.png" of the shipped sizes that can be read,
// as one icon; an empty icon when none can.
QIcon ShippedProgramIcon(const std::string& folder, const char* base);
