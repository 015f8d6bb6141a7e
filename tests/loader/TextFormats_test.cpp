/*
 * Exercises TTextFormat through a small recording subclass: where the header ends, which lines
 * reach ParseLine, what is counted, and how failures turn into issues. The tests that import a log
 * file share TImport, which keeps one input and one format across runs, so the reading position
 * carries from one run to the next. The input is opened before the format and closed after it.
 * Memory streams stand in where the size must be unknown or a format is stored. The remaining
 * tests call the number, address and date helpers directly, without reading a log.
 */
#include "loader/TextFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/support/Locales.h"
#include "loader/DateParsers.h"
#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "model/inputs/StreamInputs.h"
#include "tests/foundation/support/FileTesting.h"

namespace {


// A log file read from the disk, opened for each import as a file input is.
class TLogFile : public TStreamInput {
  ADV_CLASS(TLogFile, TStreamInput)

  void SetPath(const std::string& path) { SetName(path); }
  // The file is opened before the inherited Open, so GetStream already returns it for anything the
  // base does there. Close undoes this in reverse order.
  void Open() override {
    file_ = TAdvFile::CreateOpen(Name(), TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
    inherited::Open();
  }
  void Close() override {
    inherited::Close();
    file_.reset();
  }
  // Falls back to the inherited stream while file_ is null, which is the case before Open and
  // again after Close.
  TAdvAccessStream* GetStream() override { return file_ ? file_.get() : inherited::GetStream(); }

 private:
  TRef<TAdvFile> file_;
};

// Lines beginning with '#' are headers; every other line is recorded, and
// the line "bad" fails as a vendor's unreadable line does.
class TRecordingFormat : public TTextFormat {
  ADV_CLASS(TRecordingFormat, TTextFormat)

  std::vector<std::string> lines;

  bool IsHeaderLine(std::string_view line, int32_t /*line_number*/) override {
    return line.starts_with('#');
  }
  bool ParseLine(std::string_view line, THit& /*hit*/) override {
    // Recorded before the failure is raised, so "bad" still shows up in the expected lines
    // although it gives no hit.
    lines.emplace_back(line);
    if (line == "bad") Fail("Unreadable line");
    return true;
  }
};

// One import as the program drives it, stopping after `limit` lines.
struct TImport {
  // Input, format and hit outlive a single Run. A second Run on the same TImport therefore
  // resumes, while a new TImport starts with a fresh input.
  TRef<TLogFile> input = MakeRef<TLogFile>();
  TRef<TRecordingFormat> format = MakeRef<TRecordingFormat>();
  TRef<THit> hit = MakeRef<THit>();
  std::vector<int64_t> bytes;

  explicit TImport(const std::string& path) {
    input->SetPath(path);
    format->SetInput(input.get());
  }

  // The lines parsed by this run.
  std::vector<std::string> Run(int limit = 1 << 30) {
    // Both records are cleared first, so the result holds this run's lines alone. The input's
    // issues are not cleared and add up over runs.
    format->lines.clear();
    bytes.clear();
    input->Open();
    format->Open();
    // Each pass counts towards the limit, including empty and failing lines. The limit is tested
    // first, so More is not asked again once it is reached.
    for (int n = 0; n < limit && format->More(); ++n) {
      try {
        int64_t counted = 0;
        format->ReadHitCounted(*hit, counted);
        // Skipped when ReadHitCounted throws, so a failed line leaves no entry in bytes.
        bytes.push_back(counted);
      } catch (const EAdvanced& e) {
        // The format turns the exception into an issue on its input, and the loop goes on with the
        // next line.
        format->RecordException(e);
      }
    }
    format->Close();
    input->Close();
    return format->lines;
  }
};

using Lines = std::vector<std::string>;

// Binary mode keeps "\r\n" and NUL bytes exactly as given, which the byte offsets in the tests
// depend on. The stream is a temporary, so the file is flushed and closed before the next
// statement opens it.
void WriteFile(const std::string& path, const std::string& bytes, bool append = false) {
  std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << bytes;
}

// Widens ASCII to little-endian UTF-16 by putting a zero byte after each character: "a" becomes 61
// 00. Text beyond ASCII would come out wrong, so the tests spell such characters as raw bytes.
std::string Utf16Bytes(std::string_view ascii, bool mark) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(TextFormats, ReadsLinesAfterTheHeaderAndPassesOverEmptyOnes) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  WriteFile(path, "#Version: 1\r\n#Fields: x\r\none\r\n\r\n  two\nthree");
  TImport import(path);
  // The blanks before "two" are trimmed, and "three" is delivered although no line end follows it.
  EXPECT_EQ(import.Run(), (Lines{"one", "two", "three"}));
  // The two header lines take 11 + 2 and 10 + 2 bytes, so the first record starts at 25.
  EXPECT_EQ(import.format->HeaderEnd(), 25);
  EXPECT_EQ(import.input->Issues()->Count(), 0);
  // The empty line is read (and counted) without a hit; bytes are length + 2.
  EXPECT_EQ(import.bytes, (std::vector<int64_t>{5, 2, 5, 7}));
  // The position reaches the full size, so the unterminated last line counts as consumed.
  EXPECT_EQ(import.input->Index(), import.input->Count());
}

TEST(TextFormats, AFileOfHeadersOnlyHandsItsLastHeaderToParseLine) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  WriteFile(path, "#one\n#two\n#three\n");
  TImport import(path);
  // With no other line to offer, ParseLine receives a line that IsHeaderLine accepted, so a
  // ParseLine override has to cope with header text.
  EXPECT_EQ(import.Run(), (Lines{"#three"}));
  // Read to its end, the log is not read again.
  EXPECT_EQ(import.Run(), Lines{});
}

TEST(TextFormats, AGrownLogIsReadOnFromWhereTheLastImportStopped) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  WriteFile(path, "#h\na\nb\n");
  TImport import(path);
  EXPECT_EQ(import.Run(), (Lines{"a", "b"}));
  EXPECT_EQ(import.Run(), Lines{});
  WriteFile(path, "c\nd\n", true);
  EXPECT_EQ(import.Run(), (Lines{"c", "d"}));
  // An interrupted import goes on at its first unread line.
  WriteFile(path, "e\nf\ng\n", true);
  // The limit stops the run with "g" unread. The next run must deliver it, neither repeating "f"
  // nor skipping ahead.
  EXPECT_EQ(import.Run(2), (Lines{"e", "f"}));
  EXPECT_EQ(import.Run(), (Lines{"g"}));
}

TEST(TextFormats, AShrunkenLogIsReadAgainFromItsHeader) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  WriteFile(path, "#h\na\nb\nc\n");
  TImport import(path);
  import.Run();
  import.input->SetHits(3);
  // The file drops from 9 bytes to 5, below the position 9 where the first run ended, and that
  // position can no longer be resumed.
  WriteFile(path, "#h\nx\n");
  EXPECT_EQ(import.Run(), (Lines{"x"}));
  // The hit count set above goes back to zero with the position, since the log's hits are counted
  // afresh.
  EXPECT_EQ(import.input->Hits(), 0u);
}

TEST(TextFormats, ResetRereadsAfterTheHeaderAndCommitMarksAllRead) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  WriteFile(path, "#h\na\nb\n");
  TImport import(path);
  THit& hit = *import.hit;
  EXPECT_THROW(import.format->ReadHit(hit), EFormat);  // not open
  import.input->Open();
  import.format->Open();
  import.format->ReadHit(hit);
  import.format->ReadHit(hit);
  import.format->Reset();
  // Reset returns to the end of the header, the 3 bytes of "#h\n", and not to byte 0.
  EXPECT_EQ(import.input->Index(), 3);
  import.format->ReadHit(hit);
  EXPECT_EQ(import.format->lines, (Lines{"a", "b", "a"}));
  import.format->Commit();
  // "b" has not been read again at this point; Commit alone moves past it.
  EXPECT_FALSE(import.format->More());
  import.format->Close();
  import.input->Close();
}

TEST(TextFormats, AFailedLineBecomesAnIssueWithItsByteRange) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  WriteFile(path, "a\r\nbad\r\nc\r\n");
  TImport import(path);
  EXPECT_EQ(import.Run(), (Lines{"a", "bad", "c"}));
  // ASSERT rather than EXPECT, because the next line dereferences the first issue.
  ASSERT_EQ(import.input->Issues()->Count(), 1);
  const TInputIssue& issue = *import.input->Issues()->GetInputIssue(0);
  // The range is half open: "a\r\n" fills bytes 0 to 2, and "bad\r\n" fills 3 to 7, so Last is 8
  // and includes the line end.
  EXPECT_EQ(issue.First(), 3);
  EXPECT_EQ(issue.Last(), 8);
  EXPECT_NE(issue.Message().find("Unreadable line"), std::string::npos);
}

TEST(TextFormats, AnOverlongLineIsOneIssueAndReadingGoesOnAfterIt) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  struct Case {
    std::string before;  // a header or a line, or nothing (the header test meets it)
    std::size_t length;
    Lines lines;
  };
  // 65536 is the shortest length refused. 200000 is more than three times that and must still give
  // one issue, not one for each piece.
  const Case cases[] = {{"a\n", 65536, {"a", "b"}},
                        {"a\n", 200000, {"a", "b"}},
                        {"#h\n", 70000, {"b"}},
                        {"", 65536, {"b"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + std::to_string(c.length));
    WriteFile(path, c.before + std::string(c.length, 'x') + "\nb\n");
    TImport import(path);
    EXPECT_EQ(import.Run(), c.lines);
    ASSERT_EQ(import.input->Issues()->Count(), 1);
    const TInputIssue& issue = *import.input->Issues()->GetInputIssue(0);
    EXPECT_NE(issue.Message().find("Line too long"), std::string::npos);
    const auto first = static_cast<int64_t>(c.before.size());
    EXPECT_EQ(issue.First(), first);
    // The extra 1 is the newline. For "a\n" followed by 65536 characters the range runs from 2 to
    // 65539, where "b" begins.
    EXPECT_EQ(issue.Last(), first + static_cast<int64_t>(c.length) + 1);
  }
  // One character less is a line.
  WriteFile(path, std::string(65535, 'y') + "\nb\n");
  TImport import(path);
  EXPECT_EQ(import.Run().size(), 2u);
  EXPECT_EQ(import.input->Issues()->Count(), 0);
}

TEST(TextFormats, ResumeKeepsTheEncodingFoundAtTheStartOfTheInput) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  struct Case {
    const char* name;
    std::string head;  // written first, read by the first import
    std::string rest;  // appended, read by the second
    Lines second;
  };
  // The length is passed explicitly because the leading zero byte would otherwise end the literal
  // at once. In little-endian order the two bytes are U+0100, or C4 80 in UTF-8.
  const std::string kWideA("\0\x01", 2);
  const Case cases[] = {
      // U+0100 first: a zero byte, then another, as 8-bit text would begin.
      {"UTF-16 with a mark", Utf16Bytes("#h\r\na\r\n", true), kWideA + Utf16Bytes("b\r\n", false),
       {"\xC4\x80" "b"}},
      {"UTF-16 without a mark", Utf16Bytes("#h\r\na\r\n", false), kWideA + Utf16Bytes("b\r\n", false),
       {"\xC4\x80" "b"}},
      // U+4100 first: a byte, then a zero byte, as UTF-16 without a mark would begin.
      {"UTF-16 big-endian", std::string("\xFE\xFF\0#\0\n\0a\0\n", 10),
       std::string("\x41\0\0b\0\n", 6), {"\xE4\x84\x80" "b"}},
      // A block starting on "c", NUL would read as UTF-16 by itself.
      {"8-bit text", "#h\na\n", std::string("c\0d\n", 4), {"cd"}},
      {"8-bit with a UTF-8 mark", "\xEF\xBB\xBF#h\na\n", "\xC3\xA9\n", {"\xC3\xA9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.head);
    TImport import(path);
    EXPECT_EQ(import.Run(), (Lines{"a"}));
    // The appended bytes carry no mark of their own, so the second run can decode them correctly
    // only with the encoding found in the head.
    WriteFile(path, c.rest, true);
    EXPECT_EQ(import.Run(), c.second);
    // Reset goes back to just after the header, in the same encoding.
    import.input->Open();
    import.format->Open();
    import.format->lines.clear();
    import.format->Reset();
    while (import.format->More()) import.format->ReadHit(*import.hit);
    // Both runs have read to the end by now. Only a return to the header's end, decoded as before,
    // can bring "a" back as the first line.
    EXPECT_EQ(import.format->lines.front(), "a");
    import.format->Close();
    import.input->Close();
  }
}

// A decompressed log: its size is unknown until it has been read.
class TUnsizedMemory : public TAdvStretchMemory {
  ADV_CLASS(TUnsizedMemory, TAdvStretchMemory)
  int64_t GetSize() const override { return -1; }
};

// Hands out the memory stream directly, so Open needs no file and the test can fill the log
// beforehand.
class TUnsizedInput : public TStreamInput {
  ADV_CLASS(TUnsizedInput, TStreamInput)

  TRef<TUnsizedMemory> memory = MakeRef<TUnsizedMemory>();
  TAdvAccessStream* GetStream() override { return memory.get(); }
};

TEST(TextFormats, ALogOfUnknownSizeIsReadToItsEnd) {
  auto input = MakeRef<TUnsizedInput>();
  const std::string log = "#h\na\nb\n";
  input->memory->Write(log.data(), static_cast<int32_t>(log.size()));
  auto format = MakeRef<TRecordingFormat>();
  format->SetInput(input.get());
  auto hit = MakeRef<THit>();
  input->Open();  // the size stays the last import's: none
  format->Open();
  while (format->More()) format->ReadHit(*hit);
  EXPECT_EQ(format->lines, (Lines{"a", "b"}));
  // All 7 bytes are consumed although GetSize keeps answering -1, so the end was found by reading
  // and not from the size.
  EXPECT_EQ(input->Index(), 7);
}

TEST(TextFormats, UnicodeLinesCountTheirTextLengthPlusTwo) {
  support_testing::TTempFolder folder;
  const std::string path = folder / "a.log";
  WriteFile(path, Utf16Bytes("abc\r\nd\r\n", true));
  TImport import(path);
  EXPECT_EQ(import.Run(), (Lines{"abc", "d"}));
  // The count follows the decoded text, not the storage: "abc" with its line end takes 10 bytes in
  // the file but counts as 3 + 2.
  EXPECT_EQ(import.bytes, (std::vector<int64_t>{5, 3}));
}

TEST(TextFormats, ParseIntDefGivesAValueOnlyForDigits) {
  auto format = MakeRef<TRecordingFormat>();
  struct Case {
    const char* text;
    int32_t default_value;
    int32_t expected;
  };
  const Case cases[] = {
      {"123", -1, 123},
      {"0", -1, -1},
      {"00", 7, 7},
      {"", 9, 9},
      {"12a", -1, -1},
      {"12 ", -1, -1},
      {"+5", -1, -1},
      {" 5", -1, -1},
      {"2147483647", 0, 2147483647},
      {"4294967295", 0, 0},
      {"4294967295", 5, -1},
      {"12345678901", 3, 3},
      {"0000000042", 0, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format->ParseIntDef(c.text, c.default_value), c.expected);
    EXPECT_EQ(format->ParseIntDefText(c.text, c.default_value), c.expected);
  }
  // ParseInt tells a real zero apart, whereas ParseIntDef answers "0" with the default, as the
  // table's "0" row shows.
  EXPECT_EQ(format->ParseInt("0"), 0);
  EXPECT_EQ(format->ParseInt("77"), 77);
}

TEST(TextFormats, ParsesAddressesNumbersAndTimes) {
  auto format = MakeRef<TRecordingFormat>();
  // The first part lands in the highest byte, 10 becoming 0x0A. An incomplete address or a null
  // pointer gives 0 in the checks below.
  EXPECT_EQ(format->ParseIP("10.1.2.3"), 0x0A010203u);
  EXPECT_EQ(format->ParseIPChars("10.1.2"), 0u);
  EXPECT_EQ(format->ParseIPChars(nullptr), 0u);
  EXPECT_DOUBLE_EQ(format->ParseFloat("abc"), 0);
  // Times are fractions of a day, so noon is 0.5.
  EXPECT_DOUBLE_EQ(format->ParseTime("12:00"), 0.5);
  EXPECT_ANY_THROW(format->ParseTime("12"));
}

TEST(TextFormats, ParseDateSwitchesTheLoadersOrderOnceWithADateWarning) {
  const TLocaleScope locale{TLocale{}};
  support_testing::TTempFolder folder;
  auto input = MakeRef<TLogFile>();
  input->SetPath(folder / "a.log");
  auto format = MakeRef<TRecordingFormat>();
  format->SetInput(input.get());
  auto parser = MakeRef<TDateParser>();  // the loader's
  parser->SetIndices("M/D/Y");
  format->SetDateParser(parser.get());
  TDateTime day;
  ASSERT_TRUE(TryEncodeDateParts(2008, 1, 13, day));

  // 13 cannot be a month under M/D/Y, so the format moves to an order that fits. It changes the
  // lent parser itself, which is why the next check sees the new order there.
  EXPECT_DOUBLE_EQ(format->ParseDate("13/01/2008"), day);
  EXPECT_EQ(parser->GetIndices(), "D/M/Y");
  EXPECT_DOUBLE_EQ(format->ParseDate("14/01/2008 12:00"), day + 1.5);
  ASSERT_EQ(input->Issues()->Count(), 1);
  const TInputIssue& warning = *input->Issues()->GetInputIssue(0);
  EXPECT_EQ(warning.Message(), "Date format was automatically changed to 'D/M/Y'");
  EXPECT_EQ(warning.Style(), TInputIssueStyle::Date);

  // Back to month first at the first month above 12, again once.
  EXPECT_DOUBLE_EQ(format->ParseDate("01/13/2008"), day);
  EXPECT_EQ(input->Issues()->Count(), 2);

  try {
    format->ParseDate("99/99/99");
    ADD_FAILURE() << "no order reads it";
  } catch (const EFormat& e) {
    EXPECT_EQ(e.Reason(), "Unable to detect date format of '99/99/99'");
  }
  EXPECT_ANY_THROW(format->ParseDate("1/2"));
  // The order reads the date and only its time fails: no change, no warning.
  EXPECT_ANY_THROW(format->ParseDate("01/13/2008 12"));
  EXPECT_EQ(parser->GetIndices(), "M/D/Y");
  EXPECT_EQ(input->Issues()->Count(), 2);

  // The time offset is added once, the time's fraction taken alone.
  format->SetTimeOffset(1);
  // The offset counts in days here: 1 moves the result to the following day.
  EXPECT_DOUBLE_EQ(format->DateToDateTime("01/13/2008"), day + 1);
  // The 23:00 in the date text is dropped. The sum is the day, 1 for the offset and 0.25 for
  // 06:00. DateOf below adds no offset.
  EXPECT_DOUBLE_EQ(format->DateTimeOf("01/13/2008 23:00", "06:00"), day + 1.25);
  EXPECT_DOUBLE_EQ(format->LooseDateTime("Jan/13/2008 12:00"), day + 1.5);
  EXPECT_DOUBLE_EQ(format->DateOf("13/Jan/2008"), day);
}

TEST(TextFormats, DateOrderTravelsAsTheDateFormatObject) {
  const TLocaleScope locale{TLocale{}};
  auto format = MakeRef<TRecordingFormat>();
  format->DateParser().SetIndices("Y/D/M");
  auto copy = MakeRef<TRecordingFormat>();
  copy->Assign(format.get());
  EXPECT_EQ(copy->DateParser().GetIndices(), "Y/D/M");
  // Assign copies the order into the copy's own parser, so a later change in one format does not
  // reach the other.
  EXPECT_NE(&copy->DateParser(), &format->DateParser());

  auto memory = MakeRef<TAdvStretchMemory>();
  format->SaveToStream(memory.get());
  memory->SetPosition(0);
  auto back = MakeRef<TRecordingFormat>();
  TDateParser& held = back->DateParser();  // a lent parser is filled in place
  back->LoadFromStream(memory.get());
  // Loading must not replace the parser object, or references held elsewhere, like this one, would
  // be left behind.
  EXPECT_EQ(&back->DateParser(), &held);
  EXPECT_EQ(back->DateParser().GetIndices(), "Y/D/M");
}

}  // namespace
