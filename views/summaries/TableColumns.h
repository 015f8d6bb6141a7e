#pragma once

// The list view's columns from a table source's: the frames that show a
// TAdvTable (summaries, page views, individual hits) copy its columns the
// same way. Main thread only.

#include <cstdint>

#include "controls/QelItems.h"
#include "foundation/collections/AdvTables.h"

class TQelColumns;

TQelHAlign TableColumnAlignment(TAdvAlignment alignment);

// At least as many columns as the table's (new ones `width` wide), the
// surplus hidden; each takes the table column's escaped title and footer,
// its alignment and its visibility; a column whose header changes is no
// longer taken as sized by the user.
void CopyTableColumns(const TAdvTable& table, TQelColumns& columns, int32_t width);
