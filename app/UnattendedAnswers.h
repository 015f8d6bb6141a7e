#pragma once

// The log line that records a question nobody read and the answer given for
// nobody (the headless answers of UiServices.h): a run without a display,
// and a scheduled run with one, keep each in the text log.

#include <string>

#include "foundation/support/UiServices.h"

// "Question: " message " Answer: " and the answer's name ("No", "Cancel").
std::string UnattendedAnswerLine(const std::string& message, TModalResult answer);
