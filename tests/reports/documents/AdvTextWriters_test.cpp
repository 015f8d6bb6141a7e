/*
 * Checks the plain text and CSV writers through the files they leave in a temporary folder, and
 * how a writer behaves when it is closed, discarded or unable to make its file. TWriterOnFolder
 * sets up the folder, the volume and a writer of the chosen class; the test then opens, writes,
 * closes and reads the bytes back. ReadCsv is a strict parser used on the CSV output, so that its
 * form is checked apart from the expected text.
 */
#include "reports/documents/AdvTextWriters.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/WindowsVolumes.h"
#include "reports/documents/AdvHTMLs.h"
#include "tests/TestData.h"
#include "tests/reports/documents/DocumentTesting.h"

namespace {

using documents_testing::TScriptFiles;
using documents_testing::TTestTable;
using support_testing::ReadWholeFile;

// A writer of class T over a folder volume, and the bytes it wrote.
template <class T>
class TWriterOnFolder {
 public:
  TWriterOnFolder() : volume_(TWindowsVolume::CreateNamed(folder_.Path())), writer_(MakeRef<T>()) {
    volume_->SetMode(kAfsModeCreate);
    volume_->Open();
    writer_->SetVolume(volume_.get());
    writer_->SetFileName("Report.out");
  }
  T& operator*() const { return *writer_; }
  T* operator->() const { return writer_.get(); }
  std::string Bytes() const { return ReadWholeFile(folder_ / "Report.out"); }
  const support_testing::TTempFolder& Folder() const { return folder_; }

 private:
  // The order matters: the volume is built on the folder's path, and on the way out the writer and
  // the volume go before the folder.
  support_testing::TTempFolder folder_;
  TRef<TWindowsVolume> volume_;
  TRef<T> writer_;
};

// Splits CSV text as RFC 4180 describes it: records end with CR LF, fields
// are separated by ',', a quoted field may hold ',', CR LF and doubled
// quotes. Fails the test on anything else (a bare quote, text after a
// closing quote, a lone LF).
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // Starts with one empty record, which the end of the function drops if nothing went into it.
  std::vector<std::vector<std::string>> records(1);
  std::vector<std::string>* record = &records.back();
  std::string field;
  std::size_t i = 0;
  bool field_started = false;
  auto end_field = [&] {
    record->push_back(field);
    field.clear();
    field_started = false;
  };
  while (i < text.size()) {
    // A quote opens a quoted field only at the very start; further on it is reported as a bare
    // quote.
    if (!field_started && text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) {
          ADD_FAILURE() << "unterminated quoted field";
          return records;
        }
        if (text[i] == '"') {
          // Two quotes stand for one and the field goes on; a single one closes it.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      // Marks the field as present even when it is empty, so that a closing "" at the end of the
      // text still counts. The next pass stores it on meeting the separator.
      field_started = true;
      if (i < text.size() && text[i] != ',' && text.compare(i, 2, "\r\n") != 0) {
        ADD_FAILURE() << "text after a closing quote at " << i;
        return records;
      }
      continue;
    }
    if (text[i] == ',') {
      end_field();
      ++i;
    } else if (text.compare(i, 2, "\r\n") == 0) {
      // A blank line therefore gives a record with one empty field, not an empty record.
      end_field();
      records.emplace_back();
      // Adding a record may move the others in memory, so the pointer is taken again. The lambda
      // holds it by reference and follows.
      record = &records.back();
      i += 2;
    } else {
      // These checks report and read on, unlike the quoting errors above, which return what was
      // read so far.
      EXPECT_NE(text[i], '"') << "a bare quote at " << i;
      EXPECT_NE(text[i], '\n') << "a lone LF at " << i;
      EXPECT_NE(text[i], '\r') << "a lone CR at " << i;
      field += text[i++];
      field_started = true;
    }
  }
  // Stores the last field when the text ends without CR LF. A trailing comma leaves fields in the
  // record, so it yields one more empty field.
  if (field_started || !record->empty()) end_field();
  if (record->empty()) records.pop_back();
  return records;
}

TEST(PlainTextWriter, PadsTableColumnsToTheirWidestText) {
  TWriterOnFolder<TAdvPlainText> writer;
  auto table = TTestTable::Make({{"User", TAdvAlignment::Left}, {"Hits", TAdvAlignment::Right}},
                                {{"alice", "12"}, {"bob", "7"}});
  writer->Open();
  writer->Table(*table);
  writer->Close();
  // The widths are 5 for alice and 4 for Hits. A blank on either side makes 7 + 6 = 13, the length
  // of the rules and of the empty footer line.
  EXPECT_EQ(writer.Bytes(),
            "-------------\r\n"
            " User   Hits \r\n"
            "-------------\r\n"
            " alice    12 \r\n"
            " bob       7 \r\n"
            "-------------\r\n"
            "             \r\n"
            "-------------\r\n");
}

TEST(PlainTextWriter, PadCellAlignsByCharacters) {
  struct Case {
    std::string text;
    int32_t alignment, width;
    std::string padded;
  };
  // Alignment 0 is left, 1 right and 2 centred, and the width excludes the blank on each side.
  // Centring ab in 5 leaves 3 spare: one goes left, two right. Longer text is kept whole, and the
  // accented word counts as 3 characters though it takes 5 bytes.
  const Case cases[] = {
      {"ab", 0, 5, " ab    "}, {"ab", 1, 5, "    ab "},
      {"ab", 2, 5, "  ab   "}, {"abcdef", 1, 3, " abcdef "},
      {"", 2, 0, "  "},        {"\xC3\xA9t\xC3\xA9", 1, 4, "  \xC3\xA9t\xC3\xA9 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TAdvText::PadCell(c.text, c.alignment, c.width), c.padded);
  }
}

TEST(CsvWriter, QuotesEveryField) {
  struct Case {
    std::string text, quoted;
  };
  // Inner quotes become apostrophes rather than doubled quotes, and a tab becomes a blank. A line
  // break closes the field and opens a new one, so the text goes on in the next record.
  const Case cases[] = {
      {"", "\"\""},
      {"12", "\"12\""},
      {"say \"hi\"", "\"say 'hi'\""},
      {"a\tb", "\"a b\""},
      {"one\r\ntwo", "\"one\"\r\n\"two\""},
      {"=SUM(A1:A2)", "\"=SUM(A1:A2)\""},
      {"-", "\"-\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TAdvCSV::Quote(c.text), c.quoted);
  }
}

TEST(CsvWriter, WritesTablesParagraphsAndSectionsAsValidCsv) {
  TWriterOnFolder<TAdvCSV> writer;
  auto table = TTestTable::Make(
      {{"User", TAdvAlignment::Left, "Total"}, {"Secret"}, {"Hits", TAdvAlignment::Right, "19"}},
      {{"al \"ice\"", "x", "12"}, {"b,ob", "y", "7"}});
  // Columns count from zero, so this hides Secret, which then drops out of the header, the rows
  // and the footer alike.
  table->Columns()->GetColumn(1)->SetVisible(false);
  writer->Open();
  writer->Style("Title").Paragraph("Report, \"one\"");
  writer->BeginSection("Users");
  writer->Table(*table);
  // Written again without header and footer, the table adds just its two rows, with no blank line
  // before them. The image below leaves no trace in the file.
  table->Columns()->SetShowHeader(false);
  table->Columns()->SetShowFooter(false);
  writer->Table(*table);
  writer->Image("ignored.png");
  writer->EndSection();
  writer->Close();
  const std::string bytes = writer.Bytes();
  EXPECT_EQ(bytes,
            "\"Report, 'one'\"\r\n"
            "\r\n\r\n\"Users\"\r\n"
            "\r\n\"User\",\"Hits\"\r\n"
            "\"al 'ice'\",\"12\"\r\n"
            "\"b,ob\",\"7\"\r\n"
            "\"Total\",\"19\"\r\n"
            "\"al 'ice'\",\"12\"\r\n"
            "\"b,ob\",\"7\"\r\n");
  const auto records = ReadCsv(bytes);
  // Three of the 11 are blank lines: two before the section title and one before the first table.
  // That puts the second data row at index 7.
  ASSERT_EQ(records.size(), 11u);
  EXPECT_EQ(records[0], std::vector<std::string>{"Report, 'one'"});
  EXPECT_EQ(records[7], (std::vector<std::string>{"b,ob", "7"}));
}

// The same script through both writers, against their golden files.
TEST(TextWriters, MatchTheirGoldenFiles) {
  {
    // The inner block ends this writer and its folder before the CSV run sets up its own.
    TWriterOnFolder<TAdvPlainText> writer;
    WriteScript(*writer, TScriptFiles(writer.Folder()));
    EXPECT_EQ(writer.Bytes(), GoldenBytes("reports/documents/data/script.txt", writer.Bytes()));
  }
  TWriterOnFolder<TAdvCSV> writer;
  WriteScript(*writer, TScriptFiles(writer.Folder()));
  const std::string bytes = writer.Bytes();
  EXPECT_EQ(bytes, GoldenBytes("reports/documents/data/script.csv", bytes));
  ReadCsv(bytes);  // the link line too: its text holds no quote or separator
}
}  // namespace

TEST(TextWriters, DiscardDeletesTheFile) {
  TWriterOnFolder<TAdvPlainText> writer;
  writer->Open();
  writer->Paragraph("x");
  writer->Close();
  writer->Discard();
  EXPECT_TRUE(writer.Folder().Entries().empty());
}

TEST(TextWriters, AFileThatCannotBeMadeLeavesTheWriterClosed) {
  TWriterOnFolder<TAdvHTML> writer;
  // The name leads out of the volume's folder, so Open raises. The writer must then count as
  // inactive, and a Close after the failure must do nothing worse than return.
  writer->SetFileName("../outside.html");
  EXPECT_THROW(writer->Open(), EAdvanced);
  EXPECT_FALSE(writer->Active());
  EXPECT_NO_THROW(writer->Close());
}

TEST(TextWriters, WritingWhileClosedRaises) {
  TWriterOnFolder<TAdvPlainText> writer;
  // The writer was never opened; the text is refused with an exception instead of being dropped
  // silently.
  EXPECT_THROW(writer->Paragraph("x"), EAdvanced);
}
