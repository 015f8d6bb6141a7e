#pragma once

// The program's message boxes, shown through the installed user-interface
// services (UiServices.h): modal, with the caption and icon of their kind.
// Main thread only.

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/support/UiServices.h"

class TAdvStrings;

// The box with the buttons given; answers the button pressed.
TModalResult MessageBox(const std::string& message, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int32_t help_context);

// An information box with an OK button.
void ShowInformation(const std::string& message, int32_t help_context);

// A confirmation box with Yes and No; true on Yes.
bool Confirm(const std::string& message, int32_t help_context);

// A confirmation box with Yes, No and Cancel; answers which was pressed.
TModalResult ConfirmCancel(const std::string& message, int32_t help_context);

// ShowInformation of the exception's message with help context 0: for the
// system's own exceptions (EAdvanced and descendants) the reason alone,
// without the class and method in front.
void ShowException(const std::exception& error);

// Appends each text to the list.
void AddStringArray(TAdvStrings& list, std::initializer_list<std::string_view> texts);
void AddStringArray(TAdvStrings& list, const std::vector<std::string>& texts);
