#pragma once

// Lists of the older forms that store their items before their own fields
// (the generation-1 alias lists, the version-3 sources):
//
//   list := Begin { item: Begin ("Item[n]") object End } fields End
//
// These read and write the items part; the list defines Begin, the fields
// and End around it.

#include <cstdint>
#include <functional>

#include "foundation/persistence/AdvFilers.h"

// Reads items while `is_item` holds for the type of the next value; each
// item's group is opened and closed here, `read_item` reads its object.
void ReadItemsFirst(TAdvFiler& filer, const std::function<bool(TAdvFilerType)>& is_item,
                    const std::function<void(TAdvFiler&)>& read_item);
// Writes `count` item groups, `write_item` writing the object of each.
void WriteItemsFirst(TAdvFiler& filer, int32_t count,
                     const std::function<void(TAdvFiler&, int32_t)>& write_item);
