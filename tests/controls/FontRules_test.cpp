/*
 * Checks how a font face is chosen from a wanted name and a test for installed families, and how
 * that face is spread over a tree of widgets. The choice is tested alone with made-up family sets,
 * then through the replaceable provider and look-up that ApplyFont consults. The remaining tests
 * apply a face directly and look at which widgets keep their own font and how labels change size.
 */
#include "controls/FontRules.h"

#include <set>
#include <string>

#include <QFontDatabase>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/widgets/QtStrings.h"

namespace {

// The returned function owns its set, so it can outlive the argument and be kept as the look-up.
TFontInstalled Installed(std::set<std::string> families) {
  return [families = std::move(families)](const std::string& family) {
    return families.count(family) > 0;
  };
}

// Qt gives back the family asked for and not the one matched, so "Face" need not exist on the
// machine.
std::string Family(const QWidget* widget) { return ToStdString(widget->font().family()); }

TEST(FontRules, ChoosesTheSettingsFontThenVerdanaThenTahomaThenTheSystemFont) {
  // The last resort depends on the machine, so it is read from Qt at run time.
  const std::string system =
      ToStdString(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  const struct {
    std::string wanted;
    std::set<std::string> installed;
    std::string face;
  } cases[] = {
      {"Arial", {"Arial", "Verdana"}, "Arial"},
      {"Missing", {"Verdana", "Tahoma"}, "Verdana"},
      {"", {"Tahoma"}, "Tahoma"},
      {"Missing", {}, system},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted + " -> " + c.face);
    EXPECT_EQ(ChooseFontFace(c.wanted, Installed(c.installed)), c.face);
  }
}

TEST(FontRules, SkipsSymbolFontsAndTaggedControlsWithTheirChildren) {
  QWidget form;
  auto* plain = new QLabel(QStringLiteral("a"), &form);
  auto* symbol = new QLabel(QStringLiteral("b"), &form);
  symbol->setFont(QFont(QStringLiteral("Wingdings")));
  auto* tagged = new QWidget(&form);
  tagged->setProperty(kTagProperty, kKeepFontTag);
  tagged->setFont(QFont(QStringLiteral("Courier")));
  // Has no tag of its own; only the tag on its parent keeps it at Courier.
  auto* inside = new QLabel(QStringLiteral("c"), tagged);
  inside->setFont(QFont(QStringLiteral("Courier")));

  ApplyFontFace(&form, "Face");

  EXPECT_EQ(Family(&form), "Face");
  EXPECT_EQ(Family(plain), "Face");
  EXPECT_EQ(Family(symbol), "Wingdings");
  EXPECT_EQ(Family(tagged), "Courier");
  EXPECT_EQ(Family(inside), "Courier");
}

TEST(FontRules, UsesTheInstalledProviderAndLookUp) {
  // Both setters return what they replace. The old values go back at the end, since later tests in
  // the program would otherwise use these. "NotInstalled" is not in the set, so the choice falls
  // to Verdana.
  const auto old_lookup = SetFontLookup(Installed({"Verdana"}));
  const auto old_provider = SetFontFaceProvider([] { return std::string("NotInstalled"); });
  QWidget form;
  auto* child = new QWidget(&form);
  ApplyFont(&form);
  EXPECT_EQ(Family(child), "Verdana");
  SetFontLookup(old_lookup);
  SetFontFaceProvider(old_provider);
}

TEST(FontRules, LabelsGrowButNeverShrink) {
  QWidget form;
  auto* roomy = new QLabel(QStringLiteral("x"), &form);
  roomy->setGeometry(10, 10, 300, 40);
  auto* tight = new QLabel(QStringLiteral("a rather long caption"), &form);
  // Far too small for its caption at 30 pixels, so it must grow in both directions while its
  // corner stays put.
  tight->setGeometry(10, 60, 5, 5);
  QFont big = form.font();
  big.setPixelSize(30);
  form.setFont(big);

  ApplyFontFace(&form, "Face");

  EXPECT_EQ(roomy->geometry(), QRect(10, 10, 300, 40));
  EXPECT_EQ(tight->pos(), QPoint(10, 60));
  EXPECT_GT(tight->width(), 5);
  EXPECT_GT(tight->height(), 5);
}

}  // namespace
