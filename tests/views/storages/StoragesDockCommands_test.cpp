/*
 * Feeds plain values to the dock's free functions and compares what they return, with no window or
 * storage file involved. Link names become commands, closing paths become flags and a question,
 * and storage paths become captions or file names. The tests share no state, so they can run in
 * any order.
 */
#include "views/storages/StoragesDockCommands.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(StoragesDockCommands, GuideLinksRunTheirCommandWhateverTheirCase) {
  using TCommand = TStoragesGuideCommand;
  struct Case {
    const char* link;
    TCommand command;
  };
  // The import link needs exactly one character after the word, of whatever kind: "import1" and
  // "IMPORTx" match, while "import" and "import12" fall to Other.
  const Case cases[] = {
      {"import1", TCommand::Import},         {"IMPORTx", TCommand::Import},
      {"import", TCommand::Other},           {"import12", TCommand::Other},
      {"Support", TCommand::Support},        {"summaries", TCommand::Summaries},
      {"Analysis", TCommand::Analysis},      {"newStorage", TCommand::NewStorage},
      {"LOCATIONS", TCommand::Locations},    {"aboutStorages", TCommand::AboutStorages},
      {"hideGuide", TCommand::HideGuide},    {"showGuide", TCommand::Other},
      {"", TCommand::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(StoragesGuideCommandFor(c.link), c.command);
  }
}

TEST(StoragesDockCommands, ClosingAnalysedStoragesIsAskedOnceForAll) {
  const std::string one =
      "This storage was used by the last analysis. Closing it will clear your current analysis. "
      "Would you like to proceed?";
  const std::string some =
      "Some of these storages were used by the last analysis. Closing them will clear your "
      "current analysis. Would you like to proceed?";
  struct Case {
    std::vector<std::string> closing;
    bool has_analysis;
    std::vector<bool> analysed;
    std::string message;
  };
  const std::vector<std::string> analysed = {"/s/Proxy.Storage", "/s/Web.Storage"};
  // The flags answer the closing paths in order, so Proxy, Mail, Web gives true, false, true.
  // Paths compare by case, and without an analysis even a listed path counts as not analysed.
  const Case cases[] = {
      {{"/s/Proxy.Storage", "/s/Mail.Storage", "/s/Web.Storage"}, true, {true, false, true}, some},
      {{"/s/Proxy.Storage"}, true, {true}, one},
      {{"/s/Mail.Storage"}, true, {false}, ""},
      {{"/s/Mail.Storage", "/s/Other.Storage"}, true, {false, false}, ""},
      {{"/s/Proxy.Storage"}, false, {false}, ""},
      {{"/s/proxy.Storage"}, true, {false}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closing.front());
    const TCloseQuestion question = CloseQuestionFor(c.closing, analysed, c.has_analysis);
    EXPECT_EQ(question.analysed, c.analysed);
    EXPECT_EQ(question.message, c.message);
  }
}

TEST(StoragesDockCommands, LastStorageCaptionAndNewStorageFiles) {
  EXPECT_EQ(LastStorageCaption("/docs/Storages/Proxy.Storage", true), "(Proxy)");
  EXPECT_EQ(LastStorageCaption("/docs/Storages/Proxy.Storage", false), "(none)");
  EXPECT_EQ(LastStorageCaption("", true), "(none)");
  struct Case {
    const char* path;
    const char* file;
  };
  // An existing extension is recognised in either case and kept as typed. Another one such as
  // ".log" stays part of the name, and a bare "Storage" is a name, not an extension.
  for (const Case& c : {Case{"/s/Proxy", "/s/Proxy.Storage"}, Case{"/s/Proxy.Storage", "/s/Proxy.Storage"},
                        Case{"/s/Proxy.STORAGE", "/s/Proxy.STORAGE"},
                        Case{"/s/Proxy.log", "/s/Proxy.log.Storage"},
                        Case{"/s/Storage", "/s/Storage.Storage"}}) {
    EXPECT_EQ(NewStorageFile(c.path), c.file) << c.path;
  }
}

}  // namespace
