// The block stream read as plain bytes, over memory and over a file.

#include "upgrades/CompressAdapters.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvReaders.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/upgrades/UpgradeTesting.h"
#include "tests/upgrades/UpgradeWriters.h"

namespace {

using upgrade_writers::BlockStream;
using upgrade_writers::RawBlock;

std::string ReadAll(TCompressAdapter& adapter, std::size_t count) {
  std::string out(count, '\0');
  // Read fills the whole count or throws, so the string comes back complete. The count must fit a
  // signed 32-bit integer.
  adapter.Read(out.data(), static_cast<int32_t>(count));
  return out;
}

TEST(CompressAdapters, ReadsBlocksOfBothKindsAsPlainBytes) {
  std::string plain;
  // The text ends a little over 150000 bytes, so reading it crosses blocks: five of up to 32768
  // bytes for kind 0, three of up to 65534 for kind 1.
  for (int i = 0; plain.size() < 150000; ++i) plain += "line " + std::to_string(i % 97) + "\r\n";
  for (const int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const std::string stream = BlockStream(plain, kind, kind == 0 ? 32768 : 65534);
    auto memory = MemoryOf(stream);
    auto adapter = TCompressAdapter::CreateKind(memory.get(), kind);
    EXPECT_EQ(adapter->BytesLeft(), -1);
    EXPECT_EQ(ReadAll(*adapter, plain.size()), plain);
  }
}

TEST(CompressAdapters, ABlockStoredAtItsPlainLengthIsCopiedWithoutAFlag) {
  // The arguments are the plain length P, the stored length S and the data. In the first block P
  // equals S, so its leading 0x80 is data; the codec would take it for the stored-form flag and
  // return only "zy".
  auto memory = MemoryOf(RawBlock(3, 3, "\x80zy") + RawBlock(2, 4, "abcd"));
  auto adapter = TCompressAdapter::CreateKind(memory.get(), 0);
  EXPECT_EQ(ReadAll(*adapter, 3), "\x80zy");
  // S above P: the S bytes, as stored.
  EXPECT_EQ(ReadAll(*adapter, 4), "abcd");
}

TEST(CompressAdapters, ReadaheadOfThePlainLengthIsKept) {
  auto memory = MemoryOf(RawBlock(4, 4, "abcd"));
  auto adapter = TCompressAdapter::CreateKind(memory.get(), 0);
  // Asking decodes the block ahead without consuming it, so the read below still gets all four
  // bytes.
  EXPECT_EQ(adapter->Readable(), 4);
  EXPECT_EQ(ReadAll(*adapter, 4), "abcd");
  EXPECT_EQ(adapter->Readable(), 0);
}

TEST(CompressAdapters, ALongStoredValueReadsInSteps) {
  // The adapter cannot tell how many bytes are left, so a reader takes a
  // stored length on trust in steps and never refuses valid data.
  const std::string text(300000, 'k');
  std::string tagged = "\x03";
  const auto length = static_cast<int32_t>(text.size());
  tagged.append(reinterpret_cast<const char*>(&length), 4);
  tagged += text;
  // One leading byte, four length bytes and the text make 300005 bytes, which spread over ten
  // blocks of up to 32768.
  auto memory = MemoryOf(BlockStream(tagged, 0, 32768));
  auto adapter = TCompressAdapter::CreateKind(memory.get(), 0);
  auto reader = MakeRef<TAdvReader>();
  reader->SetStream(adapter.get());
  std::string read;
  reader->DefineString(read);
  EXPECT_EQ(read, text);
}

TEST(CompressAdapters, RefusesDamagedBlocks) {
  struct Case {
    const char* name;
    std::string stream;
  } cases[] = {
      {"plain length above the block size", RawBlock(40000, 3, "abc")},
      {"stored length above the buffer", RawBlock(10, 40000, std::string(40000, 'x'))},
      {"decodes to fewer bytes than declared", RawBlock(10, 6,
                                                        "\x40\x00\x00"
                                                        "abc")},
      {"damaged data", RawBlock(10, 4, "\x40\x80\x00\x00")},
      {"cut short", RawBlock(10, 4, "ab")},
      {"lone plain length", std::string("\x05\x00", 2)},
  };
  // A block opens with two 2-byte lengths, so "lone plain length" ends inside the header, while
  // "cut short" declares 4 stored bytes and holds 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto memory = MemoryOf(c.stream);
    auto adapter = TCompressAdapter::CreateKind(memory.get(), 0);
    EXPECT_THROW(ReadAll(*adapter, 10), EAdvanced);
  }
}

TEST(CompressFiles, ASeekToABlockStartReadsThatBlockNext) {
  TTempFolder folder;
  const std::string path = folder.File("blocks");
  const std::string first = RawBlock(4, 4, "AAAA");
  const std::string second = BlockStream(std::string(600, 'B'), 0, 32768);
  TTempFolder::Write(path, first + second + RawBlock(4, 4, "CCCC"));
  auto file = TCompressFile::CreateOpen(path, TAdvFile::kModeRead, TAdvFile::kShareNone);
  char two[2];
  // Leaves "AA" of the first block unread. The seek must drop it, or the next read would start
  // with it instead of "CCCC".
  file->Read(two, 2);
  // Positions count stored bytes, headers included: the first block takes 4 + 4 = 8.
  file->SetPosition(static_cast<int64_t>(first.size() + second.size()));
  std::string read(4, '\0');
  file->Read(read.data(), 4);
  EXPECT_EQ(read, "CCCC");
  file->SetPosition(static_cast<int64_t>(first.size()));
  std::string bees(600, '\0');
  file->Read(bees.data(), 600);
  EXPECT_EQ(bees, std::string(600, 'B'));
  // The size is that of the stored file, not of the plain bytes; the 8 is the last block, a 4-byte
  // header and "CCCC".
  EXPECT_EQ(file->GetSize(), static_cast<int64_t>(first.size() + second.size() + 8));
}

}  // namespace
