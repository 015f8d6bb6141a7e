/*
 * Checks the list of format classes that a loader chooses from: each class is kept in the order it
 * was added, answers to a display name and can be asked whether it recognises the head of a log.
 */
#include "loader/FormatClasses.h"

#include <gtest/gtest.h>

#include "tests/loader/FrameTesting.h"

namespace {

using namespace frame_testing;

// Declares neither a name nor a head test, so its name is made from the class name without the "T"
// and "Format", and it accepts any head.
class TNativeLogFormat : public TStreamFormat {
  ADV_CLASS(TNativeLogFormat, TStreamFormat)
};
// Shows that the ending is dropped in any case of letters, leaving "Plain".
class TPlainFORMAT : public TStreamFormat {
  ADV_CLASS(TPlainFORMAT, TStreamFormat)
};

TEST(FormatClasses, NameClassesAndSearchByDisplayNameInInsertionOrder) {
  auto classes = MakeRef<TStreamFormatClasses>();
  classes->AddFormat<TNativeLogFormat>();
  classes->AddFormat<TGammaFormat>();
  classes->AddFormat<TGammaExtendedFormat>();
  classes->AddFormat<TPlainFORMAT>();
  classes->AddFormat<TAlphaFormat>();
  struct Case {
    TAdvClass format_class;
    const char* name;
  } cases[] = {{&TNativeLogFormat::ClassInfo(), "NativeLog"},
               {&TGammaFormat::ClassInfo(), "Gamma Log"},
               {&TGammaExtendedFormat::ClassInfo(), "Gamma Log"},
               {&TPlainFORMAT::ClassInfo(), "Plain"},
               {&TAlphaFormat::ClassInfo(), "Alpha"}};
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(classes->GetClass(i), cases[i].format_class);
    EXPECT_EQ(classes->NameOf(cases[i].format_class), cases[i].name);
  }
  // Two classes are called "Gamma Log", at 1 and 2; the search ignores case and answers the first.
  EXPECT_EQ(classes->IndexByName("GAMMA LOG"), 1);
  EXPECT_EQ(classes->IndexByName("alpha"), 4);
  EXPECT_EQ(classes->IndexByName("TAlphaFormat"), -1);

  auto instance = MakeRef<TGammaExtendedFormat>();
  EXPECT_EQ(instance->Name(), "Gamma Log");
  EXPECT_TRUE(classes->Recognise(&TGammaExtendedFormat::ClassInfo(), "caf\xC3\xA9"));
  EXPECT_FALSE(classes->Recognise(&TAlphaFormat::ClassInfo(), "caf\xC3\xA9"));
  EXPECT_TRUE(classes->Recognise(&TNativeLogFormat::ClassInfo(), "anything"));
}

}  // namespace
