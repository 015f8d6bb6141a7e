/*
 * Checks how a stream loader picks the format for an input and remembers it. The head of the
 * stream is read and decoded, the default format is tried first, and then the registered classes
 * are asked in order. The result is kept in a hash under the input's name and handed out again for
 * that name, set up for the current input, until Reset. Only the names and the settings are stored
 * or assigned, so a loaded or copied loader starts without formats.
 */
#include "loader/StreamLoaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "foundation/objects/AdvExceptions.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"

namespace {

using namespace frame_testing;

class StreamLoaders : public ::testing::Test {
 protected:
  // Runs once, before any loader of the suite is made.
  static void SetUpTestSuite() { RegisterClasses(); }
};

// The display name of the format recognised for `bytes`, or "" for none.
std::string Recognised(TStreamLoader& loader, const std::string& bytes) {
  static int inputs = 0;  // a name of its own: a known name keeps its format
  auto input = InputOf(bytes, "input" + std::to_string(++inputs));
  TFormat* format = loader.FormatFor(*input);
  return format ? format->Name() : std::string();
}

TEST_F(StreamLoaders, RecognisesByHeadDefaultAndEncoding) {
  // These are 400 + 300 + 3 + 320 = 1023 blanks, while a head holds at most 1022 bytes. The
  // "#Alpha" put behind them therefore lies out of reach, and the head counts as blank.
  const std::string blanks = std::string(400, ' ') + std::string(300, '\n') + "\r\t\b" +
                             std::string(320, ' ');
  struct Case {
    const char* label;
    std::string bytes;
    const char* default_format;
    const char* expected;
  } cases[] = {
      {"head test in order", "#Alpha 1.0\nbeta\n", "", "Alpha"},
      {"later class", "#Fields beta\n", "", "Beta"},
      {"leading blanks skipped", " \t\r\n\b#Alpha\n", "", "Alpha"},
      {"no class answers", "something else\n", "", ""},
      {"empty input", "", "Beta", ""},
      {"only blanks, even with a default", blanks + "#Alpha", "Beta", ""},
      {"default before tests, any case", "#Alpha\n", "bETA", "Beta"},
      {"default by display name", "#Alpha\n", "gamma log", "Gamma Log"},
      {"default naming no class", "#Alpha\n", "Renamed", "Alpha"},
      {"UTF-16 LE with mark", "\xFF\xFE" + Utf16("#Alpha\r\n"), "", "Alpha"},
      {"UTF-16 LE without mark", Utf16("#Alpha\r\n"), "", "Alpha"},
      {"UTF-16 BE with mark", "\xFE\xFF" + Utf16("#Alpha\r\n", true), "", "Alpha"},
      {"UTF-8 mark dropped", "\xEF\xBB\xBF#Alpha\r\n", "", "Alpha"},
      {"Windows-1252 as UTF-8", "caf\xE9 au lait\n", "", "Gamma Log"},
      {"UTF-8 kept", "caf\xC3\xA9 au lait\n", "", "Gamma Log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh loader for each case keeps the default format and the hash of one case from reaching
    // the next.
    auto loader = MakeRef<TTestLoader>();
    loader->SetDefaultFormat(c.default_format);
    EXPECT_EQ(Recognised(*loader, c.bytes), c.expected);
  }
}

// With one class registered its head test does not decide, but a head of blanks alone still gives
// no format.
TEST_F(StreamLoaders, SingleClassTakesAnyHeadButABlankOne) {
  auto loader = MakeRef<TSingleLoader>();
  EXPECT_EQ(Recognised(*loader, "#Alpha, not beta at all"), "Beta");
  EXPECT_EQ(Recognised(*loader, "x"), "Beta");
  EXPECT_EQ(Recognised(*loader, " \r\n"), "");
}

TEST_F(StreamLoaders, NoRegisteredClassIsALoaderError) {
  auto loader = MakeRef<TStreamLoader>();
  auto input = InputOf("#Alpha\n");
  // Caught by hand because the message is checked as well as the type.
  try {
    loader->FormatFor(*input);
    FAIL() << "no error";
  } catch (const ELoader& e) {
    EXPECT_NE(e.Message().find("No formats are registered with this loader."), std::string::npos);
  }
}

TEST_F(StreamLoaders, HeadDropsTheLastByteReadAndKeepsLineEnds) {
  // The last byte read is dropped unless it is the only one. For UTF-16 this cuts the final "d" in
  // half, so "cd" ends as "c"; in the last case it takes the "!" and leaves a mark that decodes to
  // nothing.
  struct Case {
    const char* label;
    std::string bytes;
    std::string head;
  } cases[] = {
      {"one byte kept", "a", "a"},
      {"two bytes keep the first", "ab", "a"},
      {"line ends as they stand", "a\r\nb\nc\rd!", "a\r\nb\nc\rd"},
      {"a full read gives 1022 bytes", std::string(1200, 'x'), std::string(1022, 'x')},
      {"UTF-16 decoded", "\xFF\xFE" + Utf16("ab\r\ncd"), "ab\r\nc"},
      {"mark only", "\xEF\xBB\xBF!", ""},
  };
  auto loader = MakeRef<TTestLoader>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto input = InputOf(c.bytes);
    input->GetStream()->SetPosition(0);
    EXPECT_EQ(std::string(loader->ReadHead(*input)), c.head);
    // The stream must be back at its start, or the format would miss the bytes used to recognise
    // it.
    EXPECT_EQ(input->GetStream()->GetPosition(), 0);
  }
}

TEST_F(StreamLoaders, KeepsOneFormatPerInputNamePreparedAtEveryHandOut) {
  auto loader = MakeRef<TTestLoader>();
  auto input = InputOf("#Alpha\n", "Logs/Access.log");
  TFormat* first = loader->FormatFor(*input);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<TStreamFormat*>(first)->Input(), input.get());

  loader->SetTimezone("+02:00");
  // By its head this input would be Beta, but the name matches the first one regardless of case,
  // so the Alpha format is kept.
  auto again = InputOf("beta\n", "logs/access.LOG");  // the same name, another head
  TFormat* second = loader->FormatFor(*again);
  EXPECT_EQ(second, first);
  EXPECT_EQ(static_cast<TStreamFormat*>(second)->Input(), again.get());
  // The zone set after the format was made still reaches it, as a fraction of a day: two hours are
  // 2/24.
  EXPECT_DOUBLE_EQ(second->TimeOffset(), 2.0 / 24);

  // Emptying the hash forgets the name, so the same input is now judged by its head and becomes
  // Beta.
  loader->Reset();
  EXPECT_EQ(loader->Hash().Count(), 0);
  EXPECT_EQ(loader->FormatFor(*again)->Name(), "Beta");
}

TEST_F(StreamLoaders, UnrecognisedInputIsTriedAgainNextTime) {
  auto loader = MakeRef<TTestLoader>();
  auto unknown = InputOf("nothing yet", "grow.log");
  EXPECT_EQ(loader->FormatFor(*unknown), nullptr);
  // The name is entered even though no format was found; an entry without a format does not stop
  // the next attempt.
  EXPECT_EQ(loader->Hash().Count(), 1);
  auto grown = InputOf("#Alpha now\n", "grow.log");
  ASSERT_NE(loader->FormatFor(*grown), nullptr);
  EXPECT_EQ(loader->FormatFor(*grown)->Name(), "Alpha");
}

TEST_F(StreamLoaders, AcceptsStreamInputsByClassName) {
  auto loader = MakeRef<TTestLoader>();
  EXPECT_TRUE(loader->Accepts(TStreamInput::ClassInfo()));
  EXPECT_TRUE(loader->Accepts(input_testing::TTestStreamInput::ClassInfo()));
  EXPECT_FALSE(loader->Accepts(TInput::ClassInfo()));
  auto plain = MakeRef<TInput>();
  plain->SetName("table");
  EXPECT_EQ(loader->FormatFor(*plain), nullptr);
  // A refused input leaves no entry, unlike an accepted one that is merely not recognised.
  EXPECT_EQ(loader->Hash().Count(), 0);
}

TEST_F(StreamLoaders, RegisteringAFormatRegistersItsClass) {
  auto loader = MakeRef<TTestLoader>();
  EXPECT_EQ(Factory().GetClass("TGammaFormat"), &TGammaFormat::ClassInfo());
  ASSERT_EQ(loader->FormatClasses().Count(), 3);
  EXPECT_EQ(loader->FormatClasses().GetClass(2), &TGammaFormat::ClassInfo());

  static const TFormatClass plain{&TFormat::ClassInfo(), "Plain", nullptr};
  EXPECT_THROW(loader->RegisterFormat(plain), ELoader);
  // The refused registration leaves the list as it was.
  EXPECT_EQ(loader->FormatClasses().Count(), 3);
}

TEST_F(StreamLoaders, StoresNamesAndDefaultNotFormats) {
  auto loader = MakeRef<TTestLoader>();
  loader->SetTimezone("+01:00");
  loader->SetDefaultFormat("Beta");
  // Both inputs are given formats first, so that the saved bytes show the formats being left out.
  loader->FormatFor(*InputOf("beta", "b.log"));
  loader->FormatFor(*InputOf("#Alpha", "a.log"));

  const std::filesystem::path golden = TestDataFolder() / "loader/data/StreamLoader.tagged";
  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // With the variable set, this run's bytes replace the golden before it is read, so the
  // comparison below then holds by itself. The temporary stream closes at the end of the
  // statement, which completes the file before it is opened again.
  if (std::getenv("TALLADOR_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
  std::ifstream file(golden, std::ios::binary);
  ASSERT_TRUE(file) << golden;
  EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(file), {}));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_EQ(back->Timezone(), "+01:00");
  EXPECT_EQ(back->DefaultFormat(), "Beta");
  ASSERT_EQ(back->Hash().Count(), 2);
  ASSERT_NE(back->Hash().Find("A.LOG"), nullptr);
  // The name survives without its format, which leaves the next FormatFor to recognise the input
  // afresh.
  EXPECT_EQ(back->Hash().Find("a.log")->Format(), nullptr);

  auto copy = MakeRef<TTestLoader>();
  copy->Assign(loader.get());
  EXPECT_EQ(copy->DefaultFormat(), "Beta");
  ASSERT_NE(copy->Hash().Find("b.log"), nullptr);
  EXPECT_EQ(copy->Hash().Find("b.log")->Format(), nullptr);
}

}  // namespace
