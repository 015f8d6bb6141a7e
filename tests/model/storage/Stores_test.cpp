/*
 * Writes hits and content items into day files and reads them back, checking the raw bytes as well
 * as the values. A hit file starts with a 32-bit version, followed by blocks that each hold a
 * 32-bit length and a zlib stream; hits go to a file named by the day number, content to that name
 * with a plus sign before it. WriteHits keeps what it wrote in written_, for comparison with what
 * ReadHits returns. The damage tests store altered copies of a good file under day 45001 and
 * expect either values or an error.
 */
#include "model/storage/Stores.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/streams/AdvMemories.h"
#include "foundation/support/AdvDates.h"
#include "tests/model/storage/BlockBytes.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

using storage_testing::BlockOf;
using storage_testing::BlocksOfPlain;
using storage_testing::FillHit;
using storage_testing::Overwrite;
using storage_testing::PlainOfBlocks;
using volumes_testing::Int32;

class Stores : public storage_testing::StorageFixture {
 protected:
  // Writes `count` hits numbered from `first` into the day 45000.
  void WriteHits(int first, int count) {
    // The flag is true for a store that writes and false for one that reads.
    TRef<THitStore> store = NewStore<THitStore>(true);
    TRef<THit> hit(new THit());
    storage_->BeginUpdate();
    for (int n = first; n < first + count; ++n) {
      FillHit(*hit, n);
      // The day is selected before each write, because it decides which file the hit goes to.
      store->SelectDay(hit->GetDayNumber());
      store->WriteHit(*hit);
      // Copied only after WriteHit, so that the dictionary indexes looked up by the tests are
      // those of the stored record.
      written_.push_back(hit->Block());
    }
    store->Close();
    storage_->EndUpdate();
  }

  std::vector<THitBlock> ReadHits(const std::string& name = "45000") {
    TRef<THitStore> store = NewStore<THitStore>(false);
    // The file is chosen by name and not by SetDay, so a test can point this at an altered copy.
    store->File()->SetName(name);
    store->Open();
    store->Rewind();
    std::vector<THitBlock> blocks;
    TRef<THit> hit(new THit());
    while (store->HasMore()) {
      store->ReadHit(*hit);
      blocks.push_back(hit->Block());
    }
    store->Close();
    return blocks;
  }

  // Grows over all calls of WriteHits in a test, in the order written, so after an append it still
  // equals the whole file.
  std::vector<THitBlock> written_;
};

// The plain sizes of the blocks of a day file, inflated by zlib itself.
std::vector<uLongf> BlockSizes(const std::string& file) {
  std::vector<uLongf> sizes;
  // Room for the largest plain block a store writes, 262144 bytes.
  std::string plain(262144, '\0');
  // Starts past the 4 bytes of the version; each turn then moves over one length and its stream.
  // The file must be whole, since the lengths are followed as they stand.
  for (std::size_t at = 4; at < file.size();) {
    int32_t length;
    std::memcpy(&length, file.data() + at, 4);
    uLongf plain_length = plain.size();
    uncompress(reinterpret_cast<Bytef*>(plain.data()), &plain_length,
               reinterpret_cast<const Bytef*>(file.data() + at + 4), length);
    sizes.push_back(plain_length);
    at += 4 + length;
  }
  return sizes;
}

}  // namespace

TEST_F(Stores, TenThousandHitsMakeFourBlocksAndReadBackIdentically) {
  WriteHits(0, 10000);
  const std::string file = ReadFile("45000");
  EXPECT_EQ(file.substr(0, 4), Int32(16));
  // A record takes 84 bytes, so 10000 hits make 840000: three full blocks of 262144 and a rest of
  // 53568. As 262144 is not a multiple of 84, some records run across two blocks, and reading must
  // join them.
  EXPECT_EQ(BlockSizes(file), (std::vector<uLongf>{262144, 262144, 262144, 53568}));
  EXPECT_EQ(ReadHits(), written_);

  // The texts come back through the dictionaries.
  const THitBlock& first = written_[1];
  EXPECT_EQ(storage_->Sources()->Text(first.SourceIndex), "user1");
  EXPECT_EQ(storage_->Extensions()->Text(first.ExtensionIndex), ".html");
  std::string text;
  storage_->Resources()->GetText(first.ResourceIndex, text);
  EXPECT_EQ(text, "/p/1.html");
  EXPECT_EQ(first.QueryIndex, THit::kNoIndex);  // no query
  EXPECT_EQ(first.ProfileIndex, -1);            // no category
  storage_->SourceIP()->GetText(first.SourceAddressIndex, text);
  EXPECT_EQ(text, "10.0.0.1");
  EXPECT_EQ(storage_->Keywords()->Text(written_[4].KeywordIndex), "word4");
  EXPECT_EQ(storage_->Profiles()->Text(written_[0].ProfileIndex), "News");
}

TEST_F(Stores, ProgressRisesThroughTheBlocks) {
  WriteHits(0, 10000);
  TRef<THitStore> store = NewStore<THitStore>(false);
  store->SetDay(45000);
  store->Open();
  store->Rewind();
  TRef<THit> hit(new THit());
  double last = store->Progress();
  for (int n = 0; n < 10000; ++n) {
    store->ReadHit(*hit);
    // Progress may stand still from one hit to the next but must not fall back.
    ASSERT_GE(store->Progress(), last) << n;
    last = store->Progress();
    // After 5000 hits, 420000 of the 840000 plain bytes are read, which is inside the second of
    // the four blocks; hence a loose range around one half and not an exact value.
    if (n == 4999) {
      EXPECT_GT(last, 0.4);
      EXPECT_LT(last, 0.6);
    }
  }
  EXPECT_DOUBLE_EQ(store->Progress(), 1.0);
  EXPECT_FALSE(store->HasMore());
  store->Close();
}

TEST_F(Stores, AppendingAddsBlocksAfterTheExistingOnes) {
  WriteHits(0, 100);
  WriteHits(100, 50);
  // 100 and 50 records of 84 bytes. The second run begins a block of its own instead of filling up
  // the first, so the bytes already stored stay untouched.
  EXPECT_EQ(BlockSizes(ReadFile("45000")), (std::vector<uLongf>{8400, 4200}));
  EXPECT_EQ(ReadHits(), written_);
}

TEST_F(Stores, ANewerVersionIsRefused) {
  // The file holds nothing but the version, one above the 16 that is written, so the refusal can
  // rest on that number alone.
  WriteFile("45000", Int32(17));
  try {
    ReadHits();
    FAIL() << "opened";
  } catch (const EStorageVersion& e) {
    EXPECT_EQ(e.Reason(), "Storage version 17 not supported.");
    EXPECT_EQ(e.Version(), 17);
  }
}

TEST_F(Stores, AnEmptyDayReadsNoHitsAndStaysEmpty) {
  WriteFile("45000", "");
  EXPECT_TRUE(ReadHits().empty());
  // Reading must not put a version into the empty file.
  EXPECT_EQ(ReadFile("45000"), "");

  TRef<THitStore> store(new THitStore());
  store->SetVolume(storage_->Volume());
  store->File()->SetName("45000");
  // The file exists and could be read; what makes Open fail is that SetStorage was not called.
  EXPECT_THROW(store->Open(), EStorage);  // no storage
}

TEST_F(Stores, ContentItemsBeginBlocksAtTheirOffsets) {
  TRef<TDataStore> store = NewStore<TDataStore>(true);
  store->SelectDay(45000);
  TRef<TAdvMemory> empty = TAdvMemory::CreateCapacity(1);
  std::string text(300000, 'm');
  // A different last byte shows a lost or misplaced tail, which a text of equal letters would
  // hide.
  text[299999] = 'z';
  TRef<TAdvMemory> big = TAdvMemory::CreateCapacity(300000);
  big->Write(text.data(), 300000);
  // Writing left the position at the end, so it goes back to the start for WriteContent to find
  // the bytes.
  big->SetPosition(0);
  const int64_t first = store->WriteContent(*empty);
  const int64_t second = store->WriteContent(*big);
  store->Close();
  EXPECT_EQ(first, 4);

  const std::string file = ReadFile("+45000");
  int32_t length_block;
  std::memcpy(&length_block, file.data() + first, 4);
  // An item's offset is where its first block begins, so the second item follows directly after
  // the only block of the empty one: its 4-byte length and its stream.
  EXPECT_EQ(second, first + 4 + length_block);
  // Each item opens with an 8-byte block for its length. The empty item has nothing more; the big
  // one goes on with 262144 and 37856 bytes, together 300000.
  EXPECT_EQ(BlockSizes(file), (std::vector<uLongf>{8, 8, 262144, 300000 - 262144}));

  TRef<TDataStore> reader = NewStore<TDataStore>(false);
  reader->SetDay(45000);
  reader->Open();
  EXPECT_EQ(reader->ReadContent(first)->GetSize(), 0);
  // The window belongs to the reader, so it is used only until the reader is closed.
  TDataStoreWindow* window = reader->ReadContent(second);
  ASSERT_EQ(window->GetSize(), 300000);
  std::string back(300000, '\0');
  window->Read(back.data(), 300000);
  EXPECT_EQ(back, text);
  EXPECT_EQ(window->Readable(), 0);
  char more;
  // Reading past the end of an item must raise an error, not return short or run on into whatever
  // follows.
  EXPECT_THROW(window->Read(&more, 1), EStorage);
  reader->Close();
}

// Every cut and a sweep of byte edits of a real store give hits or an error:
// never a crash, a hang or a huge allocation.
TEST_F(Stores, DamagedDayFilesFailCleanly) {
  WriteHits(0, 3000);
  const std::string good = ReadFile("45000");
  // Only EAdvanced counts as a proper refusal; an exception of another kind escapes and fails the
  // test. What is read is not compared, since an edit may leave plausible hits.
  auto survive = [&](const std::string& bytes) {
    WriteFile("45001", bytes);
    try {
      ReadHits("45001");
    } catch (const EAdvanced&) {
    }
  };
  for (std::size_t cut = 0; cut < good.size(); cut += 97) survive(good.substr(0, cut));
  // Starts at 4 to keep the version valid, as otherwise the edits there would end at the version
  // check. The mask is not zero, so each edit really changes its byte.
  for (std::size_t at = 4; at < good.size(); at += 211) {
    std::string edited = good;
    edited[at] = static_cast<char>(edited[at] ^ 0x5A);
    survive(edited);
  }
  // Bytes 4 to 7 are the first block's length and 8 to 11 the start of its stream. With 0x7F in
  // byte 7, the high one, the length claims about 2 GB, the case where a huge allocation would
  // show.
  for (std::size_t at = 4; at < 12; ++at) {
    std::string edited = good;
    edited[at] = '\x7F';
    survive(edited);
  }
}

namespace {

// Memory that answers like a decompressing reader: a window of what it holds
// now, and no exact size.
class TWindowedMemory : public TAdvMemory {
 public:
  int64_t Readable() const override { return std::min<int64_t>(TAdvMemory::Readable(), 65536); }
  int64_t BytesLeft() const override { return -1; }
};

}  // namespace

TEST_F(Stores, ContentOfUnknownSizeIsRefusedNotStoredWithAWindowForItsLength) {
  TRef<TDataStore> store = NewStore<TDataStore>(true);
  store->SelectDay(45000);
  TRef<TWindowedMemory> content(new TWindowedMemory());
  content->SetCapacity(300000);
  const std::string text(300000, 'm');
  content->Write(text.data(), static_cast<int32_t>(text.size()));
  content->SetPosition(0);
  // The memory holds 300000 bytes, but Readable answers 65536 and BytesLeft -1. Taking Readable
  // for the length would record an item of 65536 bytes and lose the rest without notice.
  EXPECT_THROW(store->WriteContent(*content), EStorage);
  store->Close();
}

// A record whose date-time lies beyond the calendar is damaged: reading it
// raises the store's error (the analysis then skips the day) instead of
// splitting the value into days, hours and milliseconds.
TEST_F(Stores, ARecordWithADamagedDateTimeIsReportedNotSplit) {
  WriteHits(0, 100);
  const std::string good = ReadFile("45000");
  // The stream cannot be edited in place, so the records are inflated here, changed as plain bytes
  // and packed into blocks again for each case.
  const std::string plain = PlainOfBlocks(good.substr(4));
  ASSERT_EQ(plain.size(), 100u * THitBlock::kSize);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    double date_time;
    bool damaged;
  };
  // The limit itself is refused with either sign, so the valid range excludes both ends, while a
  // far negative date such as -693593.5 is still read. NaN needs its own case because every
  // ordered comparison with it is false, so a test for "too large" alone would let it pass.
  for (const Case& c : {Case{std::nan(""), true}, Case{kInfinity, true}, Case{-kInfinity, true},
                        Case{1e300, true}, Case{kDateDayLimit, true}, Case{-kDateDayLimit, true},
                        Case{45000.75, false}, Case{-693593.5, false}}) {
    SCOPED_TRACE(c.date_time);
    std::string edited = plain;
    // Record 37 starts at 37 * 84 = 3108, which puts the changed field at byte 3116.
    Overwrite(edited, 37 * THitBlock::kSize + 8, c.date_time);  // DateTime of hit 37
    WriteFile("45001", good.substr(0, 4) + BlocksOfPlain(edited));
    if (!c.damaged) {
      const std::vector<THitBlock> read = ReadHits("45001");
      ASSERT_EQ(read.size(), 100u);
      EXPECT_EQ(read[37].DateTime, c.date_time);
      continue;
    }
    try {
      ReadHits("45001");
      // ADD_FAILURE, unlike FAIL, does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "read";
    } catch (const EStorage& e) {
      EXPECT_NE(e.Message().find("Damaged hit record"), std::string::npos) << e.Message();
    }
  }
}

namespace {

// A day's content store holding one item of `size` bytes at offset 4.
class ContentStores : public Stores {
 protected:
  std::string WriteItem(int32_t size) {
    TRef<TDataStore> store = NewStore<TDataStore>(true);
    store->SelectDay(45000);
    const std::string text(static_cast<std::size_t>(size), 'm');
    TRef<TAdvMemory> content = TAdvMemory::CreateCapacity(size);
    content->Write(text.data(), size);
    content->SetPosition(0);
    EXPECT_EQ(store->WriteContent(*content), 4);
    store->Close();
    return ReadFile("+45000");
  }

  // The item at `offset` of the day file "+45001", read to its end.
  std::string ReadItem(int64_t offset) {
    TRef<TDataStore> reader = NewStore<TDataStore>(false);
    reader->SetDay(45001);
    reader->Open();
    try {
      TDataStoreWindow* window = reader->ReadContent(offset);
      std::string bytes;
      char buffer[4096];
      while (window->Readable() > 0) {
        // Readable may show less than the rest of the item, so each step takes the smaller of that
        // and the buffer; the loop ends once nothing is readable.
        const auto step = static_cast<int32_t>(std::min<int64_t>(window->Readable(), 4096));
        window->Read(buffer, step);
        bytes.append(buffer, static_cast<std::size_t>(step));
      }
      reader->Close();
      return bytes;
    } catch (...) {
      // The day file is closed before the error goes on, since the callers write it anew for the
      // next case.
      reader->Close();
      throw;
    }
  }

  // The message of the error that reading the item raises; empty when none.
  std::string FailureOf(int64_t offset) {
    try {
      ReadItem(offset);
    } catch (const EAdvanced& e) {
      return e.Message();
    }
    return {};
  }
};

}  // namespace

// The stored length of a content item sizes its window: one that the rest of
// the file cannot hold is damaged data, refused before anything is read.
TEST_F(ContentStores, ALengthPastTheEndOfTheFileIsDamagedData) {
  const std::string good = WriteItem(1000);
  int32_t length_block;
  std::memcpy(&length_block, good.data() + 4, 4);
  // The data blocks begin after the version (4 bytes), the length of the first block (4 bytes) and
  // that block's stream.
  const std::string data_blocks = good.substr(8 + static_cast<std::size_t>(length_block));
  // Rebuilds the file with the same version and data but another stored length, so that this
  // length is the only thing that differs.
  auto with_length = [&](int64_t length) {
    std::string header(8, '\0');
    Overwrite(header, 0, length);
    WriteFile("+45001", good.substr(0, 4) + BlockOf(header) + data_blocks);
  };

  // With the true length the rebuilt file must read well; this shows that the failures below come
  // from the length and not from the rebuilding.
  with_length(1000);
  EXPECT_EQ(ReadItem(4), std::string(1000, 'm'));

  // Two negative lengths and two far above the size of the file. The extremes also catch a check
  // that overflows when it adds to or subtracts from the length.
  for (int64_t length : {int64_t{-1}, int64_t{1} << 40, std::numeric_limits<int64_t>::max(),
                         std::numeric_limits<int64_t>::min()}) {
    SCOPED_TRACE(length);
    with_length(length);
    EXPECT_NE(FailureOf(4).find("Invalid content length"), std::string::npos) << FailureOf(4);
  }
  // Longer than the item but not past what the file could hold: the window
  // runs out of blocks and fails there.
  with_length(5000);
  EXPECT_NE(FailureOf(4), "");

  WriteFile("+45001", good);
  // The first block starts at 4, so -8, 0 and 3 lie before any item; the file's size is the first
  // offset past its last byte, and the maximum would overflow if anything were added to it.
  for (int64_t offset : {int64_t{-8}, int64_t{0}, int64_t{3}, static_cast<int64_t>(good.size()),
                         std::numeric_limits<int64_t>::max()}) {
    SCOPED_TRACE(offset);
    EXPECT_NE(FailureOf(offset).find("Invalid content offset"), std::string::npos)
        << FailureOf(offset);
  }
}

// Cuts and byte edits of a real content store give the item or an error.
TEST_F(ContentStores, DamagedContentFilesFailCleanly) {
  const std::string good = WriteItem(300000);
  for (std::size_t cut = 0; cut < good.size(); cut += 13) {
    WriteFile("+45001", good.substr(0, cut));
    FailureOf(4);
  }
  for (std::size_t at = 4; at < good.size(); at += 7) {
    std::string edited = good;
    edited[at] = static_cast<char>(edited[at] ^ 0x5A);
    WriteFile("+45001", edited);
    const std::string failure = FailureOf(4);
    // An edit may do no harm to the content or go unnoticed, but an item that reads without error
    // must still have its full size.
    if (failure.empty()) { EXPECT_EQ(ReadItem(4).size(), 300000u); }
  }
}
