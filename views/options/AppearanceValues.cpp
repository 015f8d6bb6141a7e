/*
 * Moves the font and five colours between the settings and a plain value struct, and edits that
 * struct in between. Load starts with the changed flag clear, each editing method sets it, and
 * Save returns it after writing. The colour array is indexed by TAppearanceColour throughout, so
 * each list of five here must keep the order of that enum.
 */
#include "views/options/AppearanceValues.h"

#include "app/Settings.h"
#include "reports/documents/AdvColours.h"

namespace {

constexpr std::array<const char*, kAppearanceColourCount> kAppearanceCaptions = {
    "Normal", "Dark", "Pale", "Taskpad Background", "Taskpad Header"};

constexpr int32_t kAutoLuminanceDark = 60;
constexpr int32_t kAutoLuminancePale = 230;
constexpr int32_t kAutoLuminanceTaskpadBack = 32;
constexpr int32_t kAutoLuminanceTaskpadHeader = 96;

std::size_t AppearanceRowIndex(TAppearanceColour row) { return static_cast<std::size_t>(row); }

}  // namespace

// A row outside the enum gives an empty caption; a negative one turns into a huge index and fails
// the same test.
std::string AppearanceColourCaption(TAppearanceColour row) {
  const std::size_t index = AppearanceRowIndex(row);
  return index < kAppearanceCaptions.size() ? kAppearanceCaptions[index] : "";
}

// Unlike the caption lookup this does not check the row. Setting the same colour again still
// counts as a change.
void TAppearanceValues::SetColour(TAppearanceColour row, uint32_t colour) {
  colours[AppearanceRowIndex(row)] = colour;
  changed = true;
}

void TAppearanceValues::SetFont(const std::string& face) {
  font = face;
  changed = true;
}

void TAppearanceValues::Reset() {
  colours = {kDefaultColourNormal, kDefaultColourDark, kDefaultColourPale,
             kDefaultColourTaskpadBack, kDefaultColourTaskpadHeader};
  changed = true;
}

void TAppearanceValues::Auto(uint32_t chosen) {
  // The chosen colour keeps its own luminance; the other four are each derived from it directly,
  // not from one another.
  colours = {chosen, ColorWithLuminance(chosen, kAutoLuminanceDark),
             ColorWithLuminance(chosen, kAutoLuminancePale),
             ColorWithLuminance(chosen, kAutoLuminanceTaskpadBack),
             ColorWithLuminance(chosen, kAutoLuminanceTaskpadHeader)};
  changed = true;
}

TAppearanceValues LoadAppearanceValues(const TSettings& settings) {
  TAppearanceValues values;
  values.font = settings.Font;
  values.colours = {settings.ColourNormal, settings.ColourDark, settings.ColourPale,
                    settings.ColourTaskpadBack, settings.ColourTaskpadHeader};
  values.changed = false;
  return values;
}

// Writes the values whether or not they changed, and leaves the flag as it is.
bool SaveAppearanceValues(const TAppearanceValues& values, TSettings& settings) {
  settings.Font = values.font;
  settings.ColourNormal = values.Colour(TAppearanceColour::Normal);
  settings.ColourDark = values.Colour(TAppearanceColour::Dark);
  settings.ColourPale = values.Colour(TAppearanceColour::Pale);
  settings.ColourTaskpadBack = values.Colour(TAppearanceColour::TaskpadBack);
  settings.ColourTaskpadHeader = values.Colour(TAppearanceColour::TaskpadHeader);
  return values.changed;
}
