#pragma once

// The rules of the "Fields" dialog of the individual hits table, without
// Qt: its working copy, when OK is allowed, which drops it takes and its
// height.

#include <cstdint>

class THitFields;

// The working copy: the caller's fields, then every field they lack,
// unticked, at the end.
void LoadHitFieldsCopy(const THitFields& fields, THitFields& copy);
// OK needs a shown field.
bool HitFieldsAcceptable(const THitFields& fields);
// A row dropped on another row that exists moves there.
bool HitFieldDropAccepted(int32_t dragged, int32_t target, int32_t count);
// The client height: a row per field, the button panel and a margin of 4.
int32_t HitFieldsClientHeight(int32_t fields, int32_t row_height, int32_t buttons_height);
