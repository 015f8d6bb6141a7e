// The two gzip readers (TGzipAdapter and TAdvGZip) read the same format the
// same way; every test here runs through both.

#include "foundation/compression/GZipFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "foundation/compression/AdvGZips.h"
#include "foundation/streams/AdvFiles.h"
#include "tests/foundation/compression/CompressionSamples.h"

namespace {

enum class Kind { kAdapter, kAdvGZip };
constexpr Kind kKinds[] = {Kind::kAdapter, Kind::kAdvGZip};

// Used in trace messages only, so a failure tells which reader it came from.
const char* NameOf(Kind kind) { return kind == Kind::kAdapter ? "TGzipAdapter" : "TAdvGZip"; }

// One of the two readers, opened on a gzip file.
class Reader {
 public:
  // Sets exactly one of adapter_ and gzip_, and the accessors choose by testing adapter_. The
  // first member's header is read here, so a bad one raises from the constructor. The parameter
  // has been moved from, so the body must use file_.
  Reader(Kind kind, TRef<TAdvAccessStream> file) : file_(std::move(file)) {
    if (kind == Kind::kAdapter) {
      adapter_ = TAdvAccessStreamAdapter::CreateOn<TGzipAdapter>(file_.get());
      adapter_->Reset();
    } else {
      gzip_ = MakeRef<TAdvGZip>();
      gzip_->SetStream(file_.get());
      gzip_->Open();
    }
  }
  Reader(Kind kind, const std::string& file) : Reader(kind, samples::MemoryOf(file)) {}

  // The cast gives both arms of the conditional a common type, since the two reader classes are
  // not convertible to each other.
  TAdvAccessStream& Stream() const {
    return adapter_ ? static_cast<TAdvAccessStream&>(*adapter_) : *gzip_;
  }
  const GZipHeader& Header() const { return adapter_ ? adapter_->Header() : gzip_->Header(); }
  int64_t DataStart() const { return adapter_ ? adapter_->DataStart() : gzip_->DataStart(); }

  // Expects the full count: the readers raise at the end of the data instead of reporting a short
  // read.
  std::string Read(int32_t count) const {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    Stream().Read(bytes.data(), count);
    return bytes;
  }
  // `total` bytes in reads of `chunk` bytes (the last one shorter).
  std::string ReadAll(std::size_t total, int32_t chunk) const {
    std::string text;
    text.reserve(total);
    while (text.size() < total) {
      text += Read(static_cast<int32_t>(std::min<std::size_t>(chunk, total - text.size())));
    }
    return text;
  }

 private:
  // Declared first, so it is released last, after the reader that works on it.
  TRef<TAdvAccessStream> file_;
  TRef<TGzipAdapter> adapter_;
  TRef<TAdvGZip> gzip_;
};

enum class Fault { kFormat, kData, kPastEnd };

// The class each reader raises for a kind of fault.
std::string ClassFor(Kind kind, Fault fault) {
  // TAdvGZip has one class for everything. TGzipAdapter uses EDecompressionError for damaged data,
  // and EAdvStream for a wrong format or a read past the end.
  if (kind == Kind::kAdvGZip) return "EAdvGZip";
  return fault == Fault::kData ? "EDecompressionError" : "EAdvStream";
}

struct Raised {
  std::string class_name;
  std::string method;
  std::string reason;
};

// Catches the base class that both readers' exceptions share and keeps its parts, so one test can
// compare them for either reader. If nothing is raised, class_name is "nothing", which matches no
// expected class.
Raised Catch(const std::function<void()>& action) {
  try {
    action();
  } catch (const EAdvanced& e) {
    return {e.ClassName(), e.MethodName(), e.Reason()};
  }
  return {"nothing", "", ""};
}

// Opens the file and reads until something is raised; a damaged file may
// decode to more or fewer bytes than it was made from. Gives up after 16 MB.
Raised ReadFails(Kind kind, const std::string& file) {
  return Catch([&] {
    // Built inside the action, so that errors from opening are caught along with those from
    // reading.
    Reader reader(kind, file);
    for (int i = 0; i < 4096; ++i) reader.Read(4096);
  });
}

std::string Flipped(std::string bytes, std::size_t at) {
  // XOR with a nonzero value always changes the byte, so no case tests undamaged data by accident.
  bytes[at] = static_cast<char>(bytes[at] ^ 0xA5);
  return bytes;
}

TEST(GZipReaders, ReadEveryHeaderFieldOfTheFirstMember) {
  const std::string plain = samples::LogText(100000);
  struct Case {
    const char* what;
    samples::GzipFields fields;
  };
  const std::vector<Case> cases = {
      {"no optional field", {}},
      {"text flag", samples::GzipFields().Text()},
      {"name", samples::GzipFields().Name("access.log")},
      {"extra, name and comment", samples::GzipFields()
                                      .Name("access.log")
                                      .Comment("March")
                                      .Extra(std::string("AB\x04\0wxyz", 8))},
      {"all with header CRC", samples::GzipFields()
                                  .Name("a.log")
                                  .Comment("c")
                                  .Extra(std::string("XY\x01\0z", 5))
                                  .HeaderCrc()},
      {"name longer than kept", samples::GzipFields().Name(std::string(5000, 'n'))},
  };
  for (const Case& c : cases) {
    const std::string file = samples::GzipMember(plain, c.fields);
    const samples::GzipFields& f = c.fields;
    // Ten fixed bytes, then the optional fields: extra data has a 2-byte length in front, name and
    // comment each end in a zero byte, and the header CRC takes 2. For the case with all of them:
    // 10 + (2 + 5) + (5 + 1) + (1 + 1) + 2 = 27.
    int64_t data_start = 10 + (f.extra.empty() ? 0 : 2 + f.extra.size()) +
                         (f.name.empty() ? 0 : f.name.size() + 1) +
                         (f.comment.empty() ? 0 : f.comment.size() + 1) + (f.header_crc ? 2 : 0);
    for (Kind kind : kKinds) {
      SCOPED_TRACE(std::string(c.what) + " / " + NameOf(kind));
      Reader reader(kind, file);
      // The kept name is cut at kMaxText, but the header must still be skipped whole: the
      // 5000-letter name puts the data at 10 + 5001 = 5011.
      EXPECT_EQ(reader.Header().name, f.name.substr(0, GZipHeader::kMaxText));
      EXPECT_EQ(reader.Header().comment, f.comment);
      EXPECT_EQ(reader.Header().modified, 1078993800u);
      EXPECT_EQ(reader.DataStart(), data_start);
      if (f.header_crc) {
        // The header CRC is the low 16 bits of the CRC32 over all header bytes before it, hence
        // without its own two: 25 bytes when the data starts at 27.
        auto crc = crc32(0, reinterpret_cast<const Bytef*>(file.data()),
                         static_cast<uInt>(data_start - 2));
        EXPECT_EQ(reader.Header().header_crc, crc & 0xFFFF);
      }
      // 65543 bytes at a time, slightly more than 64 KB, so reads do not line up with buffers of
      // that size.
      EXPECT_EQ(reader.ReadAll(plain.size(), 65536 + 7), plain);
      EXPECT_EQ(reader.Stream().GetPosition(), static_cast<int64_t>(plain.size()));
      EXPECT_EQ(reader.Stream().GetSize(), -1);
    }
  }
}

TEST(GZipReaders, ReadConcatenatedMembersWhole) {
  // Each member carries its own name, as the gzip tool writes them.
  const std::vector<std::string> plains = {samples::LogText(150000, 1), "",
                                           samples::RandomBytes(70000), samples::LogText(10, 2)};
  std::string file;
  std::string plain;
  for (std::size_t i = 0; i < plains.size(); ++i) {
    file += samples::GzipMember(plains[i], samples::GzipFields()
                                               .Name("part" + std::to_string(i) + ".log")
                                               .Comment(i == 2 ? "third" : ""));
    plain += plains[i];
  }
  for (Kind kind : kKinds) {
    for (int32_t chunk : {1, 1000, 65536, 65536 + 7}) {
      SCOPED_TRACE(std::string(NameOf(kind)) + " in reads of " + std::to_string(chunk));
      Reader reader(kind, file);
      // Taken before any content is read, this is the first member's name; the later ones are
      // part1.log to part3.log.
      EXPECT_EQ(reader.Header().name, "part0.log");
      EXPECT_EQ(reader.ReadAll(plain.size(), chunk), plain);
      // TAdvGZip is not held to this: it reports the largest int32_t while open and 0 once a read
      // has hit the end.
      if (kind == Kind::kAdapter) {
        EXPECT_EQ(reader.Stream().Readable(), 0);
      }
      Raised past = Catch([&] { reader.Read(1); });
      EXPECT_EQ(past.reason, "Read past end of file.");
      EXPECT_EQ(past.class_name, ClassFor(kind, Fault::kPastEnd));
    }
  }
}

// The end of the first member falls before, inside and after the end of the
// first 64 KB of input the readers take from the file.
TEST(GZipReaders, ReadMembersSplitAnywhereAroundTheInputBuffer) {
  const std::string second = samples::LogText(30000, 5);
  // Below 0, part or all of the second member's 16-byte header (10 fixed bytes plus "b.log" and
  // its zero) lies in the first 64 KB: whole at -18, cut in the name at -12, cut in the fixed part
  // at -8. At 0 the buffer ends exactly between the members. 1 and 5 split the first member's
  // 8-byte trailer, and 9 leaves one byte of deflate data for the next buffer.
  for (int offset : {-19, -18, -12, -8, -4, -1, 0, 1, 5, 9}) {
    const std::size_t wanted = 65536 + offset;
    std::string first;
    std::string first_plain;
    // Stored (level 0) data grows one byte per plain byte, so some size fits.
    for (std::size_t n = wanted - 40; n < wanted && first.size() != wanted; ++n) {
      // The header with its name takes 16 bytes, the trailer 8 and each stored block 5 more, so
      // the plain size has to be at least 29 below the wanted file size; the search starts 40
      // below.
      first_plain = samples::RandomBytes(n, 11);
      first = samples::GzipMember(first_plain, samples::GzipFields().Name("a.log").Level(0));
    }
    // Without the exact size the split would fall elsewhere and the test would prove nothing.
    ASSERT_EQ(first.size(), wanted);
    const std::string file =
        first + samples::GzipMember(second, samples::GzipFields().Name("b.log"));
    for (Kind kind : kKinds) {
      SCOPED_TRACE(std::to_string(offset) + " / " + NameOf(kind));
      EXPECT_EQ(Reader(kind, file).ReadAll(first_plain.size() + second.size(), 5000),
                first_plain + second);
    }
  }
}

TEST(GZipReaders, RejectFilesThatAreNotGzip) {
  const std::string good =
      samples::GzipMember(samples::LogText(5000), samples::GzipFields().Name("x.log"));
  std::string method_7 = good;
  // Byte 2 of a gzip header is the compression method, and 8 (deflate) is the one gzip files use.
  method_7[2] = 7;
  struct Case {
    const char* what;
    std::string file;
    const char* method;
    const char* reason;
  };
  // Faults in the first header are raised by Open, those behind a complete member by Read, once
  // the reader looks for a next member. The cut at 13 keeps the ten fixed bytes and "x.l", so the
  // name has no closing zero. Zeros count as padding only if nothing else follows them.
  const std::vector<Case> cases = {
      {"zip signature", "PK\x03\x04" + good.substr(4), "Open", "Invalid format"},
      {"second magic byte", Flipped(good, 1), "Open", "Invalid format"},
      {"method 7", method_7, "Open", "Unsupported compression algorithm used"},
      {"empty file", "", "Open", "Invalid format"},
      {"cut in the fixed header", good.substr(0, 6), "Open", "Invalid format"},
      {"cut in the name", good.substr(0, 13), "Open", "Invalid format"},
      {"garbage after a member", good + "trailing", "Read", "Invalid format"},
      {"zeros then garbage", good + std::string(20, '\0') + "x", "Read", "Invalid format"},
      {"second member of method 7", good + method_7, "Read",
       "Unsupported compression algorithm used"},
  };
  for (const Case& c : cases) {
    for (Kind kind : kKinds) {
      SCOPED_TRACE(std::string(c.what) + " / " + NameOf(kind));
      Raised raised = ReadFails(kind, c.file);
      EXPECT_EQ(raised.class_name, ClassFor(kind, Fault::kFormat));
      EXPECT_EQ(raised.method, c.method);
      EXPECT_EQ(raised.reason, c.reason);
    }
  }
}

TEST(GZipReaders, IgnoreZeroPaddingAfterTheLastMember) {
  const std::string plain = samples::LogText(70000);
  // The padding is longer than 64 KB, so skipping it takes more than one buffer of input.
  const std::string file = samples::GzipMember(plain) + std::string(70000, '\0');
  for (Kind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    Reader reader(kind, file);
    EXPECT_EQ(reader.ReadAll(plain.size(), 4096), plain);
    EXPECT_EQ(Catch([&] { reader.Read(1); }).reason, "Read past end of file.");
  }
}

TEST(GZipReaders, RaiseOnDamagedDataWithoutLooping) {
  const std::string plain = samples::LogText(20000);
  const std::string member = samples::GzipMember(plain, samples::GzipFields().Name("day.log"));
  const std::string two = member + member;
  const std::size_t size = member.size();
  struct Case {
    const char* what;
    std::string file;
    const char* reason;  // empty: any reason
  };
  // The 8-byte trailer holds the CRC32 and then the length, four bytes each: size - 8 hits the
  // first, size - 2 the second. In the doubled file, 2 * size - 6 lies in the last member's CRC32.
  // Cutting 3 bytes leaves a trailer of 5.
  std::vector<Case> cases = {
      {"CRC32 changed", Flipped(member, size - 8), "CRC error in compressed data."},
      {"ISIZE changed", Flipped(member, size - 2), "Length error in compressed data."},
      {"second member's CRC32 changed", Flipped(two, 2 * size - 6),
       "CRC error in compressed data."},
      {"cut in the deflate data", member.substr(0, size / 2), "Unexpected end of compressed data."},
      {"cut in the trailer", member.substr(0, size - 3), "Unexpected end of compressed data."},
      {"cut in the second member", two.substr(0, size + size / 2),
       "Unexpected end of compressed data."},
  };
  // Every byte from the deflate data to the trailer's end is guarded: by
  // inflate itself, or by the CRC32 and length checks.
  for (std::size_t at = 18; at < size; at += 7) {
    // The deflate data starts at 18: ten fixed bytes plus "day.log" and its closing zero. Damage
    // to the name before it would go unnoticed, as this header carries no CRC.
    cases.push_back({"flipped byte", Flipped(member, at), ""});
  }
  for (const Case& c : cases) {
    for (Kind kind : kKinds) {
      SCOPED_TRACE(std::string(c.what) + " / " + NameOf(kind));
      Raised raised = ReadFails(kind, c.file);
      EXPECT_EQ(raised.class_name, ClassFor(kind, Fault::kData)) << raised.reason;
      EXPECT_EQ(raised.method, "Read");
      // Damage must not look like a normal end of the data, or a caller would take a broken file
      // for a complete one.
      EXPECT_NE(raised.reason, "Read past end of file.");
      if (*c.reason) {
        EXPECT_EQ(raised.reason, c.reason);
      }
    }
  }
}

TEST(GZipReaders, PositionForwardAndBack) {
  const std::string plain = samples::LogText(200000);
  // The text is split over two members, so positions have to count through both as one stream.
  const std::string file =
      samples::GzipMember(plain.substr(0, 90000)) + samples::GzipMember(plain.substr(90000));
  for (Kind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    Reader reader(kind, file);
    TAdvAccessStream& stream = reader.Stream();
    // 150000 lies in the second member, and the read there ends at 150010, so the next target
    // needs no move. 10 and 0 go back into the first member, the read at 89995 crosses the border
    // at 90000, and the one at 199990 ends exactly with the text.
    for (int64_t target : {150000, 150010, 10, 0, 89995, 199990}) {
      stream.SetPosition(target);
      EXPECT_EQ(stream.GetPosition(), target);
      EXPECT_EQ(reader.Read(10), plain.substr(static_cast<std::size_t>(target), 10));
    }
    Raised beyond = Catch([&] { stream.SetPosition(200001); });
    EXPECT_EQ(beyond.reason, "Read past end of file.");
  }
}

// What the real tool writes: a name in every member, files concatenated.
TEST(GZipReaders, ReadWhatTheGzipToolWrites) {
  // A nonzero exit status means the tool cannot be run here, so the test is skipped and not
  // failed.
  if (std::system("gzip --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gzip tool";
  namespace fs = std::filesystem;
  fs::path folder =
      fs::temp_directory_path() / ("gzip_readers_" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  const std::string a = samples::LogText(120000, 3);
  const std::string b = samples::LogText(80000, 4);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before gzip reads it.
  std::ofstream(folder / "a.log", std::ios::binary) << a;
  std::ofstream(folder / "b.log", std::ios::binary) << b;
  // The first command creates all.gz and the second appends to it, giving two members in one file.
  std::string command =
      "cd '" + folder.string() + "' && gzip -c a.log > all.gz && " + "gzip -c b.log >> all.gz";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (Kind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    // The one test here that reads from a disk file instead of a memory stream.
    TRef<TAdvAccessStream> file = TAdvFile::CreateOpen((folder / "all.gz").string(),
                                                       TAdvFile::kModeRead, TAdvFile::kShareRead);
    Reader reader(kind, file);
    EXPECT_EQ(reader.Header().name, "a.log");
    EXPECT_EQ(reader.ReadAll(a.size() + b.size(), 32768), a + b);
  }
  // Reader and file go out of scope at the end of each pass, so neither is held here when the
  // folder is deleted.
  fs::remove_all(folder);
}

}  // namespace
