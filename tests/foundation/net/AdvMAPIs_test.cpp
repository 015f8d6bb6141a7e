/*
 * Checks how a mail message becomes the command line of the xdg-email program. The fixture puts a
 * script of that name first on PATH; Send runs it, the script records its arguments in a file, and
 * Arguments reads them back for comparison. The script's exit code is set through the environment,
 * which lets one test walk through success, failure and the case of no mail client. The last tests
 * need no such script: one empties PATH and one reads the error texts directly.
 */
#include "foundation/net/AdvMAPIs.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"

namespace {

using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TTempFolder;

// A mail program first on PATH that writes its arguments, each followed by a
// NUL byte, to $MAIL_ARGUMENTS and exits with $MAIL_EXIT (0 when unset).
class FakeMailProgram : public ::testing::Test {
 protected:
  FakeMailProgram() {
    const std::string program =
        folder_.Write("bin/xdg-email",
                      "#!/usr/bin/python3\n"
                      "import os, sys\n"
                      "with open(os.environ['MAIL_ARGUMENTS'], 'wb') as f:\n"
                      "    for a in sys.argv[1:]:\n"
                      "        f.write(os.fsencode(a) + b'\\0')\n"
                      "sys.exit(int(os.environ.get('MAIL_EXIT', '0')))\n");
    // The script must be executable to be found and run by its name.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }

  // The arguments of the last run; empty when it did not run.
  std::vector<std::string> Arguments() const {
    // Each NUL closes one argument, so "--to", NUL, "x", NUL gives two entries, and an empty
    // argument is kept as an empty string. NUL can serve as the mark because no argument can
    // contain it, while the body does contain line breaks.
    std::vector<std::string> arguments;
    const std::string raw = ReadWholeFile(folder_ / "arguments");
    std::size_t start = 0;
    for (std::size_t end; (end = raw.find('\0', start)) != std::string::npos; start = end + 1) {
      arguments.push_back(raw.substr(start, end - start));
    }
    return arguments;
  }

  // folder_ must be declared before environment_, whose initialiser uses its path. Members are
  // destroyed in reverse, so the environment scope ends before the folder does.
  TTempFolder folder_;
  TEnvironmentScope environment_{
      {"PATH", folder_.Path() + "bin:" + std::string(std::getenv("PATH"))},
      {"MAIL_ARGUMENTS", folder_ / "arguments"},
      {"MAIL_EXIT", std::nullopt}};
};

// The profile, password, sender and dialog setting are set but have no counterpart in the expected
// arguments.
TEST_F(FakeMailProgram, PassesTheMessageAsAnArgumentVector) {
  auto mapi = MakeRef<TAdvMAPI>();
  mapi->SetProfile("Work");
  mapi->SetPassword("secret");
  mapi->Logon();  // no sessions here: nothing to log on to, and no error
  EXPECT_EQ(mapi->Session(), 0u);
  mapi->SetFrom("Report Robot");
  // A shell would expand the variable, the backquotes and the $(...) in this text and the next
  // lines. They must arrive unchanged, which shows that no shell takes part.
  mapi->SetSubject("Report \"weekly\" $HOME; `id`");
  mapi->Body().Add("Dear \"all\",");
  mapi->Body().Add("  see $(rm -rf /) & 'this' *");
  // The commas separate three recipients, each passed with a --to of its own. One that begins with
  // '-' still follows its --to as a value, and a "mailto:" prefix stays as it is.
  mapi->To().SetAsText(" Ann Smith <ann@example.org> ,-x@example.org,mailto:b@example.org");
  mapi->Cc().SetAsText("  cc@example.org");
  mapi->Bcc().SetAsText("bcc@example.org  ");
  mapi->Attachments().Add("/tmp/my report.html");
  mapi->Attachments().Add("/tmp/chart \"1\".jpg");
  mapi->SetShowDialog(true);

  EXPECT_TRUE(mapi->Send());
  const std::vector<std::string> expected = {
      "--utf8",
      "--subject",
      "Report \"weekly\" $HOME; `id`",
      "--body",
      "Dear \"all\",\n  see $(rm -rf /) & 'this' *",
      "--to",
      "Ann Smith <ann@example.org>",
      "--to",
      "-x@example.org",
      "--to",
      "mailto:b@example.org",
      "--cc",
      "cc@example.org",
      "--bcc",
      "bcc@example.org",
      "--attach",
      "/tmp/my report.html",
      "--attach",
      "/tmp/chart \"1\".jpg",
  };
  EXPECT_EQ(Arguments(), expected);
  // Send writes the trimmed addresses back into the lists; setting the text alone does not trim,
  // as the test without To shows.
  EXPECT_EQ(mapi->To().GetString(0), "Ann Smith <ann@example.org>")
      << "the list keeps the trimmed text";
  EXPECT_EQ(mapi->Cc().GetString(0), "cc@example.org");
  EXPECT_EQ(mapi->Bcc().GetString(0), "bcc@example.org");
}

// The mail client writes the subject and the addresses into header lines: a
// line break in them must not reach it, while the body keeps its lines.
TEST_F(FakeMailProgram, KeepsLineBreaksOutOfTheSubjectAndAddresses) {
  auto mapi = MakeRef<TAdvMAPI>();
  // The break is taken out and not replaced by a space, so the two parts join as "WeeklyBcc:". In
  // the body a CR LF inside one entry becomes a plain LF.
  mapi->SetSubject("Weekly\r\nBcc: evil@example.org");
  mapi->Body().Add("first\r\nsecond");
  mapi->To().Add("boss@example.org\nX-To: yes");
  mapi->Cc().Add("cc@example.org\r");
  mapi->Bcc().Add("\nbcc@example.org");
  EXPECT_TRUE(mapi->Send());
  const std::vector<std::string> expected = {
      "--utf8",
      "--subject",
      "WeeklyBcc: evil@example.org",
      "--body",
      "first\nsecond",
      "--to",
      "boss@example.orgX-To: yes",
      "--cc",
      "cc@example.org",
      "--bcc",
      "bcc@example.org",
  };
  EXPECT_EQ(Arguments(), expected);
}

// Without a To entry the Cc and Bcc lists are neither passed nor trimmed, yet Send still runs the
// program and reports success. An empty subject and body add no options either.
TEST_F(FakeMailProgram, PassesNoRecipientsWithoutTo) {
  auto mapi = MakeRef<TAdvMAPI>();
  mapi->Cc().SetAsText(" cc@example.org ");
  mapi->Bcc().Add("bcc@example.org");
  EXPECT_TRUE(mapi->Send());
  EXPECT_EQ(Arguments(), std::vector<std::string>{"--utf8"});
  EXPECT_EQ(mapi->Cc().GetString(0), " cc@example.org ") << "Cc is left alone";
}

TEST_F(FakeMailProgram, MapsTheProgramsEndToResults) {
  struct Case {
    const char* exit_code;
    bool sent;
    const char* error;  // none: no error
  };
  const std::vector<Case> cases = {
      {"0", true, nullptr},
      {"3", false, nullptr},  // no mail client: as a system without the service
      {"1", false, "One or more unspecified errors occurred."},
      {"2", false,
       "An attachment could not be located at the specified path. Either the drive letter was "
       "invalid, the path was not found on that drive, or the file was not found in that path."},
      {"4", false, "One or more unspecified errors occurred."},
      {"5", false, "The specified attachment could not be opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit_code);
    // Overrides the fixture's unset MAIL_EXIT for this turn of the loop only.
    TEnvironmentScope exit_code{{"MAIL_EXIT", std::string(c.exit_code)}};
    auto mapi = MakeRef<TAdvMAPI>();
    mapi->To().Add("ann@example.org");
    try {
      EXPECT_EQ(mapi->Send(), c.sent);
      // Reached only when Send returned normally, so a case that expects an error fails here; the
      // catch block covers the reverse, an error where none was expected.
      EXPECT_EQ(c.error, nullptr) << "no error raised";
    } catch (const EAdvMAPI& e) {
      ASSERT_NE(c.error, nullptr) << e.Message();
      EXPECT_EQ(e.MethodName(), "Send");
      EXPECT_EQ(e.Reason(), c.error);
    }
  }
}

TEST(AdvMAPIs, SendsNothingWithoutAMailProgram) {
  TTempFolder empty;
  // PATH holds just an empty folder, so no mail program can be found. The result is false without
  // an exception, the same as for exit code 3.
  TEnvironmentScope path{{"PATH", empty.Path()}};
  auto mapi = MakeRef<TAdvMAPI>();
  mapi->To().Add("ann@example.org");
  EXPECT_FALSE(mapi->Send());
}

TEST(AdvMAPIs, GivesTheTextOfEachResult) {
  // Codes without a text of their own, such as 7 and 27, give the generic one with the number in
  // brackets. The largest 32-bit value must print as unsigned and not as -1.
  const std::vector<std::pair<uint32_t, std::string>> cases = {
      {0, "Operation was successful"},
      {1, "The user canceled one of the dialog boxes."},
      {3,
       "There was no default logon, and the user failed to log on successfully when the logon "
       "dialog box was displayed."},
      {6, "Access denied."},
      {7, "Unspecified error [7]"},
      {8, "There are too many sessions open simultaneously."},
      {21,
       "The name requested has not been or could not be resolved to a unique address list "
       "entry."},
      {26, "The operation was not supported by the underlying messaging system."},
      {27, "Unspecified error [27]"},
      {4294967295u, "Unspecified error [4294967295]"},
  };
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(MAPIErrorText(code), text);
  }
}

}  // namespace
