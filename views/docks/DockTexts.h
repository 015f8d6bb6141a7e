#pragma once

// Texts the dock bases compose. Qt-free.

#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"

// The status line after a long action: "Interrupted after <b>…</b>" when
// it was stopped, else "Completed after <b>…</b>", the elapsed days in words.
std::string EndActionText(bool stopped, TDateTime elapsed);
// A document dock's file filter: "Templates (*.Templates)|*.Tem*".
std::string DocumentFilter(std::string_view extension);
