#pragma once

// Captions of summary dimensions that other parts of the model name too (the
// criteria name themselves after the dimension they stand for).

#include <string_view>

inline constexpr std::string_view kBrowsersCaption = "Browsers";
inline constexpr std::string_view kHttpMethodsCaption = "HTTP Methods";
