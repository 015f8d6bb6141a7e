/*
 * Follows one named shared mapping from creation to removal: the creator writes five bytes, a
 * second object reads them through a read-only view, and after the creator closes, a later open
 * must fail.
 */
#include "app/AdvMaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/objects/AdvExceptions.h"
#include "platform/Files.h"

namespace {

TEST(AdvMaps, SharesBytesByNameAndRemovesTheNameWithItsCreator) {
  // The process id keeps test runs side by side from sharing a name.
  const std::string name = "TalladorTest[" + std::to_string(platform::ProcessId()) + "]";
  TRef<TAdvMap> created(new TAdvMap());
  created->SetName(name);
  created->Create(nullptr, 5);
  std::memcpy(created->MapView(5, 0), "hello", 5);

  uint32_t mode = 0;
  // Linux shows a POSIX shared memory object as a file in this folder; mode 0600 lets only the
  // owner read and write it.
  ASSERT_TRUE(platform::FileModeOf("/dev/shm/" + name, &mode));
  EXPECT_EQ(mode, 0600u);

  TRef<TAdvMap> opened(new TAdvMap());
  opened->SetName(name);
  opened->SetAccess(TAdvMap::kReadOnly);
  opened->Open();
  void* view = opened->MapView(5, 0);
  EXPECT_EQ(std::string(static_cast<const char*>(view), 5), "hello");
  opened->UnmapView(view);
  EXPECT_THROW(opened->UnmapView(view), EAdvanced);  // "Hide": not mapped any more
  opened->Close();

  created->Close();
  TRef<TAdvMap> late(new TAdvMap());
  late->SetName(name);
  try {
    late->Open();
    FAIL() << "opened a removed mapping";
  } catch (const EAdvanced& e) {
    EXPECT_NE(std::string(e.what()).find("New"), std::string::npos) << e.what();
  }
}

}  // namespace
