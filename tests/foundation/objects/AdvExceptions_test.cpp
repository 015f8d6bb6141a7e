/*
 * Pins the text an exception carries: the raiser and method in parentheses, then the reason, with
 * the parts that are absent left out. The later tests follow an exception from an object's own
 * Error into a handler, where ExceptionCurrent finds it. The last one goes between filer type
 * numbers and their names in both directions.
 */
#include "foundation/objects/AdvExceptions.h"

#include <gtest/gtest.h>

#include "foundation/objects/AdvFilerTypes.h"
#include "foundation/objects/AdvIterators.h"
#include "foundation/objects/AdvObjects.h"

namespace {

TEST(AdvExceptions, TextForms) {
  auto sender = MakeRef<TAdvObject>();
  struct Case {
    const TAdvObject* sender;
    const char* method;
    const char* text;
  } cases[] = {
      {sender.get(), "Open", "(TAdvObject.Open): reason"},
      {nullptr, "Open", "(Open): reason"},
      {nullptr, "", "reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EAdvanced e(c.sender, c.method, "reason");
    EXPECT_EQ(e.Message(), c.text);
    EXPECT_STREQ(e.what(), c.text);
    EXPECT_EQ(e.Reason(), "reason");
  }
}

TEST(AdvExceptions, FileAndUnsupported) {
  EAdvFile file(nullptr, "/tmp/x.log", "Unable to open file", "Open");
  EXPECT_EQ(file.Reason(), "Unable to open file: '/tmp/x.log'");
  EXPECT_EQ(file.Message(), "(Open): Unable to open file: '/tmp/x.log'");
  EXPECT_EQ(file.FileName(), "/tmp/x.log");

  EUnsupportedAPI api("NetUserEnum");
  EXPECT_EQ(api.Message(), "(NetUserEnum): Not supported on this platform.");
  EXPECT_EQ(api.Sender(), nullptr);
}

TEST(AdvExceptions, ClassesRaiseTheirOwn) {
  auto iterator = MakeRef<TAdvIterator>();
  // Raised twice in this test: EXPECT_THROW swallows the exception, so its class name has to be
  // read from a second raise.
  EXPECT_THROW(iterator->Error("Next", "x"), EAdvIterator);
  EXPECT_FALSE(iterator->More());
  try {
    iterator->Error("Next", "x");
  } catch (const EAdvanced& e) {
    EXPECT_STREQ(e.ClassName(), "EAdvIterator");
  }
}

TEST(AdvExceptions, ExceptionCurrentInsideHandlerOnly) {
  // With no exception being handled the result is null, so callers must test it before
  // dereferencing.
  EXPECT_EQ(ExceptionCurrent(), nullptr);
  try {
    throw EAdvStream("Read", "short");
  } catch (...) {
    const std::exception* current = ExceptionCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(ExceptionText(*current), "(Read): short");
    EXPECT_EQ(ExceptionReason(*current), "short");
  }
}

TEST(AdvFilerTypes, NamesAndLookUp) {
  EXPECT_EQ(FilerTypeName(TAdvFilerType::Integer64), "Integer64");
  EXPECT_EQ(FilerTypeName(0), "Unknown");
  EXPECT_EQ(FilerTypeName(16), "Character");
  EXPECT_EQ(FilerTypeName(17), "Out of bounds (17)");
  // The top bit is ignored: 0x80 | 3 is 131, yet it names type 3, whereas 17 is reported as out of
  // bounds.
  EXPECT_EQ(FilerTypeName(0x80 | 3), "String");
  EXPECT_EQ(FilerTypeFromName("integer64"), TAdvFilerType::Integer64);
  EXPECT_EQ(FilerTypeFromName("SHORTSTRING"), TAdvFilerType::ShortString);
  EXPECT_EQ(FilerTypeFromName("Unknown"), TAdvFilerType::Unknown);
  EXPECT_EQ(FilerTypeFromName("nonsense"), TAdvFilerType::Unknown);
}

}  // namespace
