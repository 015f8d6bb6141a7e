#pragma once

// Names for the scroll bars of a list, so that assistive technology reads
// what they scroll ("Periods, vertical"). Main thread only.

#include <string_view>

class QAbstractScrollArea;

void NameScrollBars(QAbstractScrollArea& area, std::string_view list_name);
