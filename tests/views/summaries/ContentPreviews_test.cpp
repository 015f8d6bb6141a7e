// Captured content from the summaries dock without a display: the preview
// file's private folder, when a preview is written again, the re-entry
// guard, and what the save dialog offers for each kind of hit.

#include "views/summaries/ContentPreviews.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "model/hits/Hits.h"
#include "tests/model/selection/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentPreviews, ThePreviewFileLiesInAPrivateFolderOfTheProcess) {
  // The number is written as eight hex digits, lowest byte first: 0x1234 is stored as 34 12 00 00,
  // so the folder is Content34120000. A root without its trailing slash gets one.
  EXPECT_EQ(ContentPreviewFile("/tmp/tallador-x/", 1), "/tmp/tallador-x/Content01000000/Index");
  EXPECT_EQ(ContentPreviewFile("/tmp/tallador-x", 0x1234), "/tmp/tallador-x/Content34120000/Index");

  TTempFolder temp;
  const std::string file = ContentPreviewFile(temp.File(""), 42);
  ASSERT_TRUE(PrepareContentPreviewFolder(file));
  const fs::path folder = fs::path(file).parent_path();
  // The mask keeps the nine rwx bits, so the folder must grant its owner full access and nobody
  // else anything.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  // An existing folder is made private again.
  fs::permissions(folder, fs::perms::all);
  ASSERT_TRUE(PrepareContentPreviewFolder(file));
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  // A link or a file in its place is refused.
  fs::remove(folder);
  fs::create_directory(temp.File("elsewhere"));
  // The link leads to a real folder, so a check that followed it would accept. The refusal shows
  // that the link itself is examined.
  fs::create_directory_symlink(temp.File("elsewhere"), folder);
  EXPECT_FALSE(PrepareContentPreviewFolder(file));
  // Removes the link and not its target, which frees the name for a plain file.
  fs::remove(folder);
  TTempFolder::Write(folder.string(), "x");
  EXPECT_FALSE(PrepareContentPreviewFolder(file));
}

TEST(ContentPreviews, TheSameHitAndDecodeChoiceAreNotWrittenAgain) {
  TTempFolder temp;
  const std::string preview = temp.File("Index");
  const TContentHitKey hit{"/s/Proxy.Storage", 45000.5, 100};
  const TContentHitKey other{"/s/Proxy.Storage", 45000.5, 200};
  TContentPreviewState state;
  // Nothing written yet, the file missing.
  EXPECT_TRUE(state.NeedsWrite(preview, preview, hit, true));
  // The file exists now, but no write has been recorded, so nothing says that it holds this hit.
  TTempFolder::Write(preview, "<p>x</p>");
  EXPECT_TRUE(state.NeedsWrite(preview, preview, hit, true));
  // After this a write is skipped while the target is the preview file, the file exists, and hit
  // and decode choice equal the recorded ones. The lines after the first break one condition each.
  state.Wrote(hit, true);
  EXPECT_FALSE(state.NeedsWrite(preview, preview, hit, true));
  EXPECT_TRUE(state.NeedsWrite(preview, preview, hit, false));
  EXPECT_TRUE(state.NeedsWrite(preview, preview, other, true));
  EXPECT_TRUE(state.NeedsWrite(temp.File("Saved.eml"), preview, hit, true));
  fs::remove(preview);
  EXPECT_TRUE(state.NeedsWrite(preview, preview, hit, true));
  // The file is put back so that Forget alone explains the next answer.
  TTempFolder::Write(preview, "<p>x</p>");
  state.Forget();
  EXPECT_TRUE(state.NeedsWrite(preview, preview, hit, true));

  // A preview started while one runs does nothing.
  {
    TContentPreviewState::TScope outer(state);
    EXPECT_TRUE(outer.Entered());
    // The refused inner scope is destroyed first, at the closing brace, then the outer one, and
    // the running mark must be clear after both.
    TContentPreviewState::TScope inner(state);
    EXPECT_FALSE(inner.Entered());
    EXPECT_TRUE(state.Running());
  }
  EXPECT_FALSE(state.Running());
}

TEST(ContentPreviews, TheSaveDialogOffersTheResourceOrTheProtocolsExtension) {
  struct Case {
    uint8_t protocol;
    const char* resource;
    TContentSaveChoice choice;
  };
  // For web hits the query and fragment are cut, the last path part is split at its extension, and
  // "*" and "|" become "_": "/x/a*b|c.html#top" gives a_b_c and .html. Mail ignores its resource
  // for .eml, and FTP offers neither name nor extension.
  const Case cases[] = {
      {kProtocolHTTP, "/images/logo.png?size=2", {"logo", ".png", "Web (*.png)|*.png", "png"}},
      {kProtocolHTTPS, "/a/b/report", {"report", "", "Secure Web (*)|*", ""}},
      {kProtocolGopher, "/docs/readme.txt", {"readme", ".txt", "Gopher (*.txt)|*.txt", "txt"}},
      {kProtocolHTTP, "/", {"", "", "Web (*)|*", ""}},
      {kProtocolHTTP, "/x/a*b|c.html#top", {"a_b_c", ".html", "Web (*.html)|*.html", "html"}},
      {kProtocolHTTP, "/x/dir\\name.txt", {"name", ".txt", "Web (*.txt)|*.txt", "txt"}},
      {kProtocolSMTP, "/ignored.txt", {"", ".eml", "Mail (*.eml)|*.eml", "eml"}},
      {kProtocolNNTP, "", {"", ".nws", "News (*.nws)|*.nws", "nws"}},
      {kProtocolFTP, "/pub/file.zip", {"", "", "File Transfer (*)|*", ""}},
      {200, "", {"", "", "Unknown (*)|*", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    EXPECT_EQ(ContentSaveChoice(c.protocol, c.resource), c.choice);
  }
}

}  // namespace
