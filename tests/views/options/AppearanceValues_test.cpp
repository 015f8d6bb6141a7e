/*
 * Tests the values behind two options pages without opening a dialog. Each set of values is loaded
 * from the settings, changed in memory and saved back, and the settings are then read to see what
 * arrived. For the appearance values, the result of saving also tells whether anything changed,
 * which decides the restart warning. For the template options, the tests cover how the tick boxes
 * depend on each other and how a yes-or-no choice is stored as an index.
 */
#include "views/options/AppearanceValues.h"

#include <gtest/gtest.h>

#include "app/Settings.h"
#include "reports/documents/AdvColours.h"
#include "tests/app/SettingsFixture.h"
#include "views/options/TemplateOptionsValues.h"

namespace {

// Reduces a colour to its luminance; hue and saturation are computed only because the conversion
// returns all three.
int32_t Luminance(uint32_t colour) {
  int32_t hue = 0, luminance = 0, saturation = 0;
  ColorRGBToHLS(colour, hue, luminance, saturation);
  return luminance;
}

TEST(AppearanceValues, AutoDerivesTheSetResetRestoresTheDefaultsAndBothMarkAChange) {
  // Declared before the settings, which are given its address, so that it is destroyed after the
  // local reference to them.
  TTestSettingsEnvironment environment;
  auto settings = MakeRef<TSettings>();
  settings->SetEnvironment(&environment);
  settings->SetDefaults();
  settings->ColourNormal = 0x123456;

  TAppearanceValues values = LoadAppearanceValues(*settings);
  EXPECT_FALSE(values.changed);
  EXPECT_EQ(values.Colour(TAppearanceColour::Normal), 0x123456u);
  // Saving what was loaded is no change: no restart warning.
  EXPECT_FALSE(SaveAppearanceValues(values, *settings));

  const uint32_t chosen = 0x2080C0;  // a blue of middling luminance
  // The chosen colour becomes Normal unchanged, and the other four are derived from it by
  // replacing its luminance with a fixed value per row.
  values.Auto(chosen);
  EXPECT_TRUE(values.changed);
  struct Row {
    TAppearanceColour row;
    int32_t luminance;
  } rows[] = {{TAppearanceColour::Dark, 60},
              {TAppearanceColour::Pale, 230},
              {TAppearanceColour::TaskpadBack, 32},
              {TAppearanceColour::TaskpadHeader, 96}};
  EXPECT_EQ(values.Colour(TAppearanceColour::Normal), chosen);
  for (const Row& r : rows) {
    SCOPED_TRACE(AppearanceColourCaption(r.row));
    EXPECT_EQ(values.Colour(r.row), ColorWithLuminance(chosen, r.luminance));
    // Converting to whole-number colour channels and back rounds, so the luminance may be off by
    // up to 2, while the colour itself must match exactly.
    EXPECT_NEAR(Luminance(values.Colour(r.row)), r.luminance, 2);
  }
  EXPECT_TRUE(SaveAppearanceValues(values, *settings));
  EXPECT_EQ(settings->ColourPale, ColorWithLuminance(chosen, 230));

  // Loading again gives values with no change marked, so the flag checked next can only come from
  // Reset.
  values = LoadAppearanceValues(*settings);
  values.Reset();
  EXPECT_TRUE(values.changed);
  EXPECT_TRUE(SaveAppearanceValues(values, *settings));
  EXPECT_EQ(settings->ColourNormal, kDefaultColourNormal);
  EXPECT_EQ(settings->ColourDark, kDefaultColourDark);
  EXPECT_EQ(settings->ColourPale, kDefaultColourPale);
  EXPECT_EQ(settings->ColourTaskpadBack, kDefaultColourTaskpadBack);
  EXPECT_EQ(settings->ColourTaskpadHeader, kDefaultColourTaskpadHeader);

  // A font change alone, with the colours left as loaded, is enough for saving to report a change.
  values = LoadAppearanceValues(*settings);
  values.SetFont("DejaVu Sans");
  EXPECT_TRUE(SaveAppearanceValues(values, *settings));
  EXPECT_EQ(settings->Font, "DejaVu Sans");
}

// Saving is offered if at least one review box is ticked, the choice of template only if saving is
// also ticked, and the new name only if, besides that, a new template is chosen on the wizard.
// "new template in the options" differs from its wizard twin in having no new name.
TEST(TemplateOptionsValues, TiesSavingChangesToTheReviewBoxes) {
  struct Case {
    const char* name;
    bool drilldown, detail, persist, save_to_new, wizard;
    bool persist_after_review;  // after ReviewChanged
    bool persist_enabled, choices, new_name;
  } cases[] = {
      {"both reviews", true, true, true, false, false, true, true, true, false},
      {"one review", false, true, true, true, false, true, true, true, false},
      {"no review unticks saving", false, false, true, false, false, false, false, false, false},
      {"not saving", true, false, false, true, true, false, true, false, false},
      {"new template on the wizard", true, false, true, true, true, true, true, true, true},
      {"overwrite on the wizard", true, false, true, false, true, true, true, true, false},
      {"new template in the options", true, false, true, true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTemplateOptionsValues values;
    values.show_drilldown_params = c.drilldown;
    values.show_detail_params = c.detail;
    values.persist_changes = c.persist;
    values.save_to_new = c.save_to_new;
    // Must run before the enabling is worked out: with both reviews off it unticks
    // persist_changes, which in turn disables the choices.
    values.ReviewChanged();
    EXPECT_EQ(values.persist_changes, c.persist_after_review);
    const TTemplateOptionsEnabling enabling = TemplateOptionsEnabling(values, c.wizard);
    EXPECT_EQ(enabling.persist, c.persist_enabled);
    EXPECT_EQ(enabling.choices, c.choices);
    EXPECT_EQ(enabling.new_name, c.new_name);
  }
}

// The index is read as a yes-or-no choice, so 0 stays 0, 1 stays 1, and 2 loads as "save to new"
// and is written back as 1.
TEST(TemplateOptionsValues, StoresTheChoiceOfTemplateAsAnIndex) {
  TTestSettingsEnvironment environment;
  auto settings = MakeRef<TSettings>();
  settings->SetEnvironment(&environment);
  settings->SetDefaults();
  for (int32_t index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    settings->PersistParamChangesIndex = index;
    TTemplateOptionsValues values = LoadTemplateOptionsValues(*settings);
    EXPECT_EQ(values.save_to_new, index != 0);
    SaveTemplateOptionsValues(values, *settings);
    EXPECT_EQ(settings->PersistParamChangesIndex, index != 0 ? 1 : 0);
  }
}

}  // namespace
