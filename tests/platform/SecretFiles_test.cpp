/*
 * Checks that a secret file is read only when its mode gives nothing to group or others, and that
 * a refused file leaves the text empty. One file goes through several modes, followed by an absent
 * file, an oversized one and a link.
 */
#include "platform/SecretFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/foundation/support/FileTesting.h"

namespace {

TEST(SecretFiles, ReadsOnlyFilesTheOwnerAloneMayRead) {
  support_testing::TTempFolder folder;
  const std::string path = folder.Write("bind", "cn=reader,dc=example,dc=test\r\npass word\n");
  // Write permission counts as well: 0620 is exposed although the group cannot read the file.
  struct Case {
    mode_t mode;
    platform::SecretFileState state;
  } cases[] = {
      {0600, platform::SecretFileState::Read},
      {0400, platform::SecretFileState::Read},
      {0640, platform::SecretFileState::Exposed},
      {0604, platform::SecretFileState::Exposed},
      {0620, platform::SecretFileState::Exposed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    platform::SecretText text;
    EXPECT_EQ(platform::ReadSecretFile(path, text), c.state);
    if (c.state == platform::SecretFileState::Read) {
      // Both "\r\n" and "\n" end a line, and a line past the last is empty.
      EXPECT_EQ(text.Line(0), "cn=reader,dc=example,dc=test");
      EXPECT_EQ(text.Line(1), "pass word");
      EXPECT_EQ(text.Line(2), "");
      text.Clear();
      EXPECT_EQ(text.View(), "");
    } else {
      EXPECT_EQ(text.View(), "");
    }
  }
  platform::SecretText text;
  EXPECT_EQ(platform::ReadSecretFile(folder.File("absent"), text), platform::SecretFileState::Missing);
  const std::string large = folder.Write("large", std::string(platform::kMaxSecretFileSize + 1, 'x'));
  ASSERT_EQ(::chmod(large.c_str(), 0600), 0);
  EXPECT_EQ(platform::ReadSecretFile(large, text), platform::SecretFileState::Unreadable);
  std::filesystem::create_symlink(path, folder.File("link"));
  // The last case left the file at 0620. With 0600 restored, the mode can no longer be the cause
  // of the refusal, only the link.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  EXPECT_NE(platform::ReadSecretFile(folder.File("link"), text), platform::SecretFileState::Read);
}

}  // namespace
