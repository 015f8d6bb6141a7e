/*
 * Frames list items as numbered Begin/End groups and leaves the content of each group to a
 * callback. Writing is driven by a count, reading by the type of the next value.
 */
#include "upgrades/ItemsFirstLists.h"

#include <string>

namespace {

std::string ItemsFirstKey(int32_t index) { return "Item[" + std::to_string(index) + "]"; }

}  // namespace

void ReadItemsFirst(TAdvFiler& filer, const std::function<bool(TAdvFilerType)>& is_item,
                    const std::function<void(TAdvFiler&)>& read_item) {
  // Peek consumes nothing, so the value that ends the loop is still there for the caller.
  for (int32_t index = 0; is_item(filer.Peek()); ++index) {
    const std::string key = ItemsFirstKey(index);
    filer.Field(key).DefineBegin();
    read_item(filer);
    filer.Field(key).DefineEnd();
  }
}

void WriteItemsFirst(TAdvFiler& filer, int32_t count,
                     const std::function<void(TAdvFiler&, int32_t)>& write_item) {
  for (int32_t index = 0; index < count; ++index) {
    const std::string key = ItemsFirstKey(index);
    filer.Field(key).DefineBegin();
    write_item(filer, index);
    filer.Field(key).DefineEnd();
  }
}
