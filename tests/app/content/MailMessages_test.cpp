// The mail parser and its page: golden cases from tests/app/data/mail (see
// its README.md), and the hostile structures a captured message may have.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/content/ContentFiles.h"
#include "app/content/MIMEs.h"
#include "app/content/Mails.h"
#include "foundation/streams/AdvMemories.h"
#include "tests/app/content/MailTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

using mail_testing::FolderEntries;
using mail_testing::ReadWhole;
using mail_testing::ReplaceAll;
using mail_testing::WithCRLF;

// The tests parse messages from memory into a TMIME, which writes its parts into a temporary
// folder, and then compare the composed page and the files left there. ParseAndCompose is the path
// shared by the tests that parse; it leaves the TMIME in TParsedMail so that its parts can still
// be looked at. The golden cases are one folder each, holding the input and the expected results
// as texts, while other tests build messages in code or ask the file-name rule directly. Part
// numbers run on from one message to the next, so expected names are worked out from
// TMailPart::NextNumber().
const std::string kMailCases = std::string(TALLADOR_TESTS_FOLDER) + "/app/data/mail/";

TRef<TAdvMemory> MemoryOf(const std::string& text) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(text.size()) + 1);
  if (!text.empty()) memory->Write(text.data(), static_cast<int32_t>(text.size()));
  // Writing leaves the position behind the text; without the rewind the parser would start reading
  // there.
  memory->SetPosition(0);
  return memory;
}

std::string MemoryText(TAdvMemory& memory) {
  return std::string(reinterpret_cast<const char*>(memory.GetData()),
                     static_cast<std::size_t>(memory.GetSize()));
}

// A message parsed into `folder`: the parse's failure (empty when none) and
// the page composed afterwards in any case.
struct TParsedMail {
  TRef<TMIME> mime = MakeRef<TMIME>();
  std::string failure;
  std::string page;
};

// The folder is set first because the parse writes the parts into it. An EAdvanced ends the parse
// but not the function: its reason is kept and the page is still composed. Any other exception
// goes on to the test and fails it.
void ParseAndCompose(const std::string& message, const std::string& folder, TParsedMail& parsed) {
  parsed.mime->Parts().SetFolder(folder);
  TRef<TAdvMemory> source = MemoryOf(message);
  try {
    parsed.mime->ParseStream(source.get());
  } catch (const EAdvanced& e) {
    parsed.failure = e.Reason();
  }
  // Room for three times the message plus 1 MiB: a message of 4 MiB gets 13 MiB, which fits the
  // int32_t capacity.
  TRef<TAdvMemory> page =
      TAdvMemory::CreateCapacity(static_cast<int32_t>(message.size() * 3) + (1 << 20));
  parsed.mime->ComposeStream(page.get());
  parsed.page = MemoryText(*page);
}

// "{dir}" and "{part+N}" of an expected text.
std::string Expand(std::string text, const std::string& folder, int32_t first_part) {
  text = ReplaceAll(text, "{dir}", folder);
  // With first_part 12, "{part+2}" becomes "part_14". N is a single digit, so an expected text can
  // name the first ten parts of a message.
  for (int n = 0; n < 10; ++n) {
    text = ReplaceAll(text, "{part+" + std::to_string(n) + "}",
                      "part_" + std::to_string(first_part + n));
  }
  return text;
}

std::vector<std::string> MailCaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kMailCases)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order; sorting keeps the cases in the same order from run to
  // run.
  std::sort(names.begin(), names.end());
  return names;
}

class MailMessageCases : public ::testing::TestWithParam<std::string> {};

TEST_P(MailMessageCases, WritesThePageAndTheFilesExpected) {
  const std::string folder = kMailCases + GetParam() + "/";
  volumes_testing::TTempFolder parts;
  const std::string parts_folder = parts / "";
  // Read before the parse, because the parse moves the counter on and "{part+N}" counts from where
  // this message began.
  const int32_t first_part = TMailPart::NextNumber();
  TParsedMail parsed;
  ParseAndCompose(WithCRLF(ReadWhole(folder + "message.eml")), parts_folder, parsed);

  // ReadWhole gives an empty text for a file it cannot open, so a case without error.txt expects a
  // parse without failure.
  const std::string error = ReadWhole(folder + "error.txt");
  if (error.empty()) {
    EXPECT_EQ(parsed.failure, "");
  } else {
    // The first line of error.txt has to occur somewhere in the reason. Without a line end, find
    // gives npos and substr takes the whole text.
    EXPECT_NE(parsed.failure.find(error.substr(0, error.find('\n'))), std::string::npos)
        << parsed.failure;
  }
  EXPECT_EQ(parsed.page,
            Expand(WithCRLF(ReadWhole(folder + "page.htm")), parts_folder, first_part));

  // files.txt: "name" or "name = text", with "\r" and "\n" spelt out.
  std::vector<std::string> expected_names;
  std::istringstream lines(Expand(ReadWhole(folder + "files.txt"), parts_folder, first_part));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find(" = ");
    const std::string name = line.substr(0, equals);
    expected_names.push_back(name);
    // A bare name is checked for presence alone, through the list compared after the loop.
    if (equals == std::string::npos) continue;
    const std::string text =
        ReplaceAll(ReplaceAll(line.substr(equals + 3), "\\r", "\r"), "\\n", "\n");
    EXPECT_EQ(ReadWhole(parts_folder + name), text) << name;
  }
  std::sort(expected_names.begin(), expected_names.end());
  // Both lists are sorted, so equality catches a file too many as well as one not written.
  EXPECT_EQ(FolderEntries(parts_folder), expected_names);

  // The parser deletes every file it wrote.
  parsed.mime->DeleteFiles();
  EXPECT_TRUE(FolderEntries(parts_folder).empty());
}

INSTANTIATE_TEST_SUITE_P(Golden, MailMessageCases, ::testing::ValuesIn(MailCaseNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest accepts letters, digits and underscores here, so folder
                           // "a-b" runs as "a_b". Two folders differing just in that character
                           // would clash.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(MailMessages, CutMessageKeepsItsPartsTheLastIncomplete) {
  volumes_testing::TTempFolder parts;
  TParsedMail parsed;
  ParseAndCompose(WithCRLF(ReadWhole(kMailCases + "cut/message.eml")), parts / "", parsed);
  ASSERT_EQ(parsed.mime->Parts().Count(), 2);
  EXPECT_TRUE(parsed.mime->Parts().GetPart(0)->Complete());
  EXPECT_FALSE(parsed.mime->Parts().GetPart(1)->Complete());
  // The mark must be the first text inside the link. For part 12 the opening tag is 14 + 2 + 18 =
  // 34 characters long, so "(fragment) " is expected at 34. NextNumber() - 1 is the number of the
  // last part made.
  EXPECT_EQ(parsed.mime->Parts().GetPart(1)->GetLink().find("(fragment) "),
            std::string("<a href=\"part_").size() +
                std::to_string(TMailPart::NextNumber() - 1).size() +
                std::string("\" target=\"_blank\">").size());
}

// A message of `depth` multiparts one inside the other around a text.
std::string NestedMessage(int depth) {
  std::string message;
  for (int level = 0; level < depth; ++level) {
    message += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(level) +
               "\"\r\n\r\n--b" + std::to_string(level) + "\r\n";
  }
  message += "Content-Type: text/plain\r\n\r\ninside\r\n";
  // Closing lines go from the innermost level outwards: depth 2 gives --b0, --b1, the text,
  // --b1--, --b0--.
  for (int level = depth - 1; level >= 0; --level) message += "--b" + std::to_string(level) + "--\r\n";
  return message + ".\r\n";
}

TEST(MailMessages, RefusesHostileStructuresAndStillWritesThePage) {
  struct TCase {
    const char* name;
    std::string message;
    const char* failure;  // empty: parsed
    int parts;
  };
  // RFC 2046 allows a boundary at most 70 characters, so these two lengths lie on either side of
  // the limit, as the two nesting cases do for kMaxNesting.
  const std::string boundary70(70, 'q');
  const std::string boundary71(71, 'q');
  const TCase cases[] = {
      {"nesting within the cap", NestedMessage(TMIME::kMaxNesting), "", 1},
      {"nesting beyond the cap", NestedMessage(TMIME::kMaxNesting + 1), "nested deeper", 0},
      {"boundary of 70", "Content-Type: multipart/mixed; boundary=" + boundary70 + "\r\n\r\n--" +
                             boundary70 + "\r\n\r\nx\r\n--" + boundary70 + "--\r\n",
       "", 1},
      {"boundary over 70", "Content-Type: multipart/mixed; boundary=" + boundary71 +
                               "\r\n\r\n--" + boundary71 + "\r\n\r\nx\r\n",
       "Invalid multipart boundary", 0},
      {"no boundary", "Content-Type: multipart/mixed\r\n\r\nx\r\n", "Invalid multipart boundary",
       0},
      {"parameter without a value", "Subject: s\r\nContent-Type: text/plain; charset\r\n\r\nx\r\n",
       "Expected token", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    volumes_testing::TTempFolder parts;
    TParsedMail parsed;
    ParseAndCompose(c.message, parts / "", parsed);
    if (*c.failure == '\0') {
      EXPECT_EQ(parsed.failure, "");
    } else {
      EXPECT_NE(parsed.failure.find(c.failure), std::string::npos) << parsed.failure;
    }
    EXPECT_EQ(parsed.mime->Parts().Count(), c.parts);
    // The closing tag shows that the page was finished even where the parse threw.
    EXPECT_NE(parsed.page.find("</HTML>\r\n"), std::string::npos);
  }
}

TEST(MailMessages, KeepsOnlySafeBaseNamesOfParts) {
  struct TCase {
    std::string name;
    std::string kept;  // empty: the part keeps its number
  };
  // The two bytes of the accented letter are the 255th and 256th. A cut at 255 bytes would leave
  // half a character, so the expected name stops before it, at 254.
  const std::string long_name = std::string(254, 'a') + "\xC3\xA9" + "tail";
  const TCase cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../etc/passwd", "passwd"},
      {"C:\\Users\\x\\evil.exe", "evil.exe"},
      {"..", ""},
      {".", ""},
      {"dir/", ""},
      {"bell\x07.txt", ""},
      {long_name, std::string(254, 'a')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SafeContentFileName(c.name), c.kept);
  }
}

TEST(MailMessages, ParsesMegabytesOfOneLineOrOfShortLines) {
  // A long run of text without a line end, and many short lines: a parse
  // that is not linear in the size does not end in the test's time.
  for (const std::string& body :
       {std::string(4 << 20, 'x'), [] {
          // Three bytes a line, so the loop ends at 1,398,102 lines or 4,194,306 bytes. Each line
          // begins with a hyphen, as a boundary line does.
          std::string lines;
          while (lines.size() < (4u << 20)) lines += "-\r\n";
          return lines;
        }()}) {
    volumes_testing::TTempFolder parts;
    TParsedMail parsed;
    ParseAndCompose("Content-Type: text/plain\r\n\r\n" + body + "\r\n.\r\n", parts / "", parsed);
    EXPECT_EQ(parsed.failure, "");
    ASSERT_EQ(parsed.mime->Parts().Count(), 1);
    // The line end added before the final "." is not part of the text, so the file has exactly the
    // size of the body.
    EXPECT_EQ(std::filesystem::file_size(parts / parsed.mime->Parts().GetPart(0)->Name()),
              body.size());
  }
}

}  // namespace
