// Writes the seeds of the older data's fuzz targets with the tests' writer
// of those forms: `fuzz_make_upgrade_corpus FUZZ_FOLDER TESTS_FOLDER`.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/upgrades/StorageWriters.h"
#include "tests/upgrades/UpgradeWriters.h"

namespace {

namespace fs = std::filesystem;
using namespace upgrade_writers;

// Missing folders are made, parents included, and a seed of the same name is overwritten, so a
// second run renews the corpus in place.
void WriteSeed(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// The length is tested before each line, so the loop stops after 94 lines at 3029 bytes; the
// spaces bring it to 3229. Page numbers repeat every 13 lines, which gives the codecs long
// matches, and the spaces a run of one byte.
std::string SeedText() {
  std::string text;
  for (int i = 0; text.size() < 3000; ++i) {
    text += "GET /page/" + std::to_string(i % 13) + " HTTP/1.0 200 alice\r\n";
  }
  return text + std::string(200, ' ');
}

// Two bytes, low one first: 3229 (0x0C9D) becomes 9D 0C. Bits above the sixteenth are dropped, so
// sizes must stay below 65536.
std::string Limit(std::size_t size) {
  return {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)};
}

TDataFile SeedDataFile() {
  TDataFile file;
  for (int i = 0; i < 5; ++i) {
    THitRecord r;
    r.user = "user" + std::to_string(i);
    r.site = "site.example";
    r.resource = "/";
    file.hits.push_back(r);
  }
  TTagged settings;
  // One End closes the one Object here; the requests below open a Begin as well and so need two.
  settings.Integer(1).Object("TSettings").String("x").End();
  file.sources.push_back({"TFileSource", "access.log", 5, 100, 100, settings.Bytes()});
  file.requests = TTagged().Begin().Object("TStatusRequest").Boolean(true).End().End().Bytes();
  file.contents = "content";
  file.summary_names = {"user0"};
  return file;
}

// The whole part of the date, 45000, must match the period and the entry name that main gives
// these hits; the other generation uses 45001 likewise.
THit40 SeedHit40(int i) {
  THit40 hit;
  hit.date_time = 45000.5;
  hit.source = "user" + std::to_string(i);
  hit.destination = "site.example";
  hit.resource = "/page" + std::to_string(i);
  hit.bytes_out = 100;
  return hit;
}

THitGen1 SeedHitGen1(int i) {
  THitGen1 hit;
  hit.date_time = 45001.5;
  hit.source = "user" + std::to_string(i);
  hit.destination = "site.example";
  hit.first_bytes = 10;
  hit.second_bytes = 20;
  return hit;
}

// A file that cannot be opened reads as an empty string.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const fs::path corpus = fs::path(argv[1]) / "corpus";
  const fs::path data = fs::path(argv[2]) / "upgrades" / "data";
  const std::string text = SeedText();
  WriteSeed(corpus / "lzrw1", "text.lzrw1", Limit(text.size()) + CompressLZRW1(text));
  // The literal is split because a hex escape takes every hex digit after it: joined, "abc" would
  // become part of the \x80 escape.
  WriteSeed(corpus / "lzrw1", "stored.lzrw1",
            Limit(3) + std::string("\x80"
                                   "abc"));
  WriteSeed(corpus / "lzw", "text.lzw", Limit(text.size()) + CompressLZW(text));
  // The kind is also the seed's first byte, whose low bit picks the codec in the target: 0 for
  // LZRW1, 1 for LZW.
  for (const char kind : {0, 1}) {
    WriteSeed(corpus / "compress_adapter", kind == 0 ? "lzrw1.blocks" : "lzw.blocks",
              std::string(1, kind) + BlockStream(text, kind, 1024));
  }
  WriteSeed(corpus / "version3_data", "five-hits.data", DataFileBytes(SeedDataFile()));
  const struct {
    char reader;
    const char* file;
  } xml[] = {{0, "version3/advmatch.USERNAMES"},
             {0, "version3/twice.SITENAMES"},
             {1, "version3/no-description.Profiles"},
             {2, "generation1/disabled.Profiles"},
             {3, "generation1/three-lists.Aliases"}};
  for (const auto& seed : xml) {
    // The count-and-char constructor keeps a reader byte of 0, which a C string would end at. Only
    // the file name is kept, so names must differ across the version folders.
    WriteSeed(corpus / "older_xml", fs::path(seed.file).filename().string(),
              std::string(1, seed.reader) + FileBytes(data / seed.file));
  }
  std::string hits40;
  std::string hits_gen1;
  for (int i = 0; i < 5; ++i) {
    hits40 += Hit40Bytes(SeedHit40(i));
    hits_gen1 += HitGen1Bytes(SeedHitGen1(i));
  }
  // The day stores without their version word, as the targets read them.
  WriteSeed(corpus / "storage40", "day.store", std::string(1, 0) + DayStoreBytes(13, hits40).substr(4));
  WriteSeed(corpus / "storage40", "header.xml",
            std::string(1, 1) + StorageHeader(13, "Seed Product", "TLoader"));
  // The first bytes differ between the two storage targets: here 1 goes before the day store and 0
  // before the folders, while storage40 has 0 before its day store.
  WriteSeed(corpus / "storage_gen1", "day.store",
            std::string(1, 1) + DayStoreBytes(13, hits_gen1).substr(4));
  WriteSeed(corpus / "storage_gen1", "folders.tagged",
            std::string(1, 0) + FoldersBytes({{"C:\\logs\\", {{"C:\\logs\\a.log", 5}}}}));
  const fs::path scratch = fs::temp_directory_path() / "fuzz-seed.Storage";
  // The container writer takes a path, so the storage is built in a scratch file and read back.
  // Its day store keeps the four version bytes that the bare seeds drop.
  WriteContainer(scratch.string(), {{"", StorageHeader(13, "Seed Product", "TLoader")},
                                    {"_Periods", ZlibBlock(PeriodsBytes({45000}))},
                                    {"45000", DayStoreBytes(13, hits40)},
                                    {"+45000", std::string(8, 'c')},
                                    {"_Inputs", ""}});
  WriteSeed(corpus / "storage40", "storage.Storage", std::string(1, 2) + FileBytes(scratch));
  fs::remove(scratch);
  WriteContainer(scratch.string(),
                 {{"_Folders", FoldersBytes({{"C:\\logs\\", {{"C:\\logs\\a.log", 5}}}})},
                  {"_Periods", PeriodsBytes({45001})},
                  {"45001.1", DayStoreBytes(13, hits_gen1)}});
  WriteSeed(corpus / "storage_gen1", "storage.Storage", std::string(1, 2) + FileBytes(scratch));
  fs::remove(scratch);
  return 0;
}
