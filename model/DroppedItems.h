#pragma once

// The one warning about the empty items a stored list dropped on reading
// (foundation/collections/EmptyPlaces.h): what file held how many.

#include <cstdint>
#include <string>
#include <string_view>

// Reports "The <what> <file> holds <count> empty item(s) ...: left out." as
// a problem of the model context (the program's log); nothing for 0.
void ReportDroppedItems(std::string_view what, const std::string& file, int32_t count);
