/*
 * Checks that a resource asked for by a preview page is answered with its full path when it is a
 * file inside the preview folder, and with an empty string otherwise.
 */
#include "views/summaries/ContentResources.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

TEST(ContentResources, OnlyFilesInsideThePreviewFolderAreAnswered) {
  namespace fs = std::filesystem;
  volumes_testing::TTempFolder temp;
  const fs::path folder = fs::path(std::string(temp / "preview"));
  fs::create_directories(folder / "parts");
  std::ofstream(folder / "parts" / "a.png") << "png";
  std::ofstream(fs::path(std::string(temp / "secret.txt"))) << "secret";
  // By name the link lies inside the folder, so only resolving it reveals the target outside.
  fs::create_symlink(std::string(temp / "secret.txt"), folder / "link.txt");
  const std::string inside = (folder / "parts" / "a.png").string();
  const std::string root = folder.string();

  EXPECT_EQ(PreviewResourcePath(root, inside), inside);
  EXPECT_EQ(PreviewResourcePath(root, "parts/a.png"), inside);  // from the folder
  EXPECT_EQ(PreviewResourcePath(root + "/", "parts/./a.png"), inside);
  // The root itself is a folder, not a file, and "-other" continues the root's text without being
  // inside it.
  for (const std::string& outside :
       {std::string(temp / "secret.txt"), std::string("../secret.txt"),
        root + "/parts/../../secret.txt", root + "/link.txt", root, root + "-other/a.png",
        std::string("/etc/passwd"), std::string()}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(PreviewResourcePath(root, outside), "");
  }
  // Without a preview folder even an existing file is refused.
  EXPECT_EQ(PreviewResourcePath("", inside), "");
}

}  // namespace
