#pragma once

// The appearance choices apart from the widgets: the font and the five
// colours of the docks and lists, their captions, the defaults that
// "Reset" restores, the matching set "Auto" derives from one colour, and
// whether anything changed (which needs a restart to show). Colours are
// Windows colour values (0x00BBGGRR). Qt-free.

#include <array>
#include <cstdint>
#include <string>

class TSettings;

inline constexpr int32_t kAppearanceColourCount = 5;

// The rows in their order: "Normal", "Dark", "Pale", "Taskpad Background",
// "Taskpad Header".
enum class TAppearanceColour : int32_t { Normal, Dark, Pale, TaskpadBack, TaskpadHeader };

using TAppearanceColours = std::array<uint32_t, kAppearanceColourCount>;

std::string AppearanceColourCaption(TAppearanceColour row);

struct TAppearanceValues {
  std::string font;
  TAppearanceColours colours{};
  bool changed = false;

  uint32_t Colour(TAppearanceColour row) const { return colours[static_cast<std::size_t>(row)]; }
  // Sets one colour; marks changed.
  void SetColour(TAppearanceColour row, uint32_t colour);
  void SetFont(const std::string& face);
  // The defaults of the five colour keys; marks changed.
  void Reset();
  // "Normal" the chosen colour, the others its luminance set to 60 (Dark),
  // 230 (Pale), 32 (Taskpad Background) and 96 (Taskpad Header) on the
  // 0..240 scale; marks changed.
  void Auto(uint32_t chosen);
};

// From the settings, not changed.
TAppearanceValues LoadAppearanceValues(const TSettings& settings);
// The font and the five colours into the settings; answers whether the
// values were changed since they were loaded (the caller warns then).
bool SaveAppearanceValues(const TAppearanceValues& values, TSettings& settings);
