#pragma once

// The input factory names each input class's property dialog by its class
// name ("TdlgFile", ...); here those names meet the dialog classes. Main
// thread only.

#include <string_view>

#include "controls/LifeCycles.h"

class QWidget;
class TdlgInput;

// Whether a dialog class of that name exists.
bool HasInputDialog(std::string_view dialog_class);
// A new, initialised dialog of that class; none for an unknown name, which
// is reported as a warning line (the input then cannot be edited, nothing
// else fails).
TLifePtr<TdlgInput> MakeInputDialog(std::string_view dialog_class, QWidget* parent);
