// Writes the seeds of the targets whose inputs this program's own writers
// make (stored objects and containers) into fuzz/corpus/<target>/. Run by
// hand after a stored form changes: build the target fuzz_make_corpus and run
// it with the fuzz folder as its argument. The other seeds are small files
// kept as they are.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/collections/AdvFileDetails.h"
#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/collections/AdvTrees.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/VirtualVolumes.h"
#include "foundation/volumes/Volumes.h"
#include "foundation/volumes/VXRVolumes.h"
#include "model/ModelClasses.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/Periods.h"
#include "model/loaders/Loaders.h"
#include "model/selection/HitFilters.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/Storages.h"

namespace {

namespace fs = std::filesystem;

// Empty until main sets it from the argument; Put must not run earlier.
fs::path corpus;

// Replaces a seed of the same name. Binary mode keeps the platform from translating line ends, and
// the temporary stream is flushed and closed at the end of its statement.
void Put(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(corpus / target);
  std::ofstream(corpus / target / name, std::ios::binary) << bytes;
}

// Copies everything from the start of the memory, wherever its position stands after writing.
std::string BytesOf(TAdvMemory& memory) {
  return std::string(reinterpret_cast<const char*>(memory.GetData()),
                     static_cast<std::size_t>(memory.GetSize()));
}

// The seeds' objects, each with the binary target's selector of its class.
struct Sample {
  // The stem of the seed's file name; main adds the ending for each target.
  const char* name;
  // Written as one byte ahead of the stored object for binary_reader; a negative value keeps the
  // sample out of that target.
  char selector;
  std::function<TRef<TAdvPersistent>()> make;
};

std::vector<Sample> Samples() {
  return {
      {"strings", -1,
       [] {
         auto strings = MakeRef<TAdvStrings>();
         strings->Add("alpha");
         strings->Add("");
         // Together with the empty string above, this covers both ends: 300 characters are more
         // than a one-byte length, at most 255, can count.
         strings->Add(std::string(300, 'x'));
         return TRef<TAdvPersistent>(strings.release());
       }},
      {"buffer", 1,
       [] {
         auto buffer = TAdvBuffer::CreateCapacity(5);
         // Gives the bytes 0, 51, 102, 153 and 204, so values above 127 occur as well.
         for (int i = 0; i < 5; ++i) buffer->Data()[i] = static_cast<uint8_t>(i * 51);
         return TRef<TAdvPersistent>(buffer.release());
       }},
      {"integers", -1,
       [] {
         auto integers = MakeRef<TAdvIntegers>();
         // Covers zero, a negative number, one just too large for 16 bits and the largest int32_t.
         for (int32_t value : {0, -1, 65536, 2147483647}) integers->Add(value);
         return TRef<TAdvPersistent>(integers.release());
       }},
      {"string-match", -1,
       [] {
         auto match = MakeRef<TAdvStringMatch>();
         match->Add("key", "value");
         match->Add("Name", "Tallador");
         return TRef<TAdvPersistent>(match.release());
       }},
      {"file-detail", 0,
       [] {
         auto detail = MakeRef<TAdvFileDetail>();
         detail->SetName("access.log");
         detail->SetSize(1043);
         detail->SetModified(39264.295);
         detail->SetAttributes(32);
         return TRef<TAdvPersistent>(detail.release());
       }},
      {"descriptor", 2,
       [] {
         auto descriptor = MakeRef<TVirtualDescriptor>();
         descriptor->SetName("images/chart.gif");
         descriptor->SetPage(7);
         descriptor->SetSize(70000);
         descriptor->SetTail(9);
         return TRef<TAdvPersistent>(descriptor.release());
       }},
      {"tree", -1,
       [] {
         auto tree = MakeRef<TAdvTree>();
         // The root gets a child that has a child of its own, then a second child, so the seed has
         // both depth and siblings.
         tree->AddChild()->AddChild();
         tree->AddChild();
         return TRef<TAdvPersistent>(tree.release());
       }},
  };
}

// The writer class W decides the form, so the same object serves the tagged seeds and the XML
// seeds. The object is given the writer's class, whereas Stored below makes the writer itself and
// calls Save on it.
template <class W>
std::string Saved(TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStreamWith(memory.get(), &W::ClassInfo());
  return BytesOf(*memory);
}

std::string Stored(TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  auto writer = TAdvFiler::CreateOn<TAdvBinaryWriter>(memory.get());
  object.Save(*writer);
  return BytesOf(*memory);
}

// Reads the raw bytes, white space included; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A container written as the program writes one, with small pages.
template <class Volume>
std::string Container(const fs::path& scratch, int32_t page_size) {
  // Clears what an interrupted run may have left; a missing file is no error here.
  fs::remove(scratch);
  auto volume = Volume::CreateNamed(scratch.string());
  // Mode and page size are set before Open, which creates the container with them.
  volume->SetMode(kAfsModeCreate);
  volume->SetAllocation(page_size);
  volume->Open();
  // The chart's length is spelled out because its text holds a zero byte, where a plain string
  // would end: six letters and three bytes make 9. The last file is 17 bytes longer than a page,
  // 529 for pages of 512, so it cannot fit in one.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"index.html", "<html><body>report</body></html>"},
      {"images/chart.gif", std::string("GIF89a\0\1\2", 9)},
      {"data", std::string(static_cast<std::size_t>(page_size) + 17, 'd')},
  };
  for (const auto& [name, content] : files) {
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), name);
    file->OpenWithMode(kAfsModeCreate, kAfsShareRead);
    file->Stream()->Write(content.data(), static_cast<int32_t>(content.size()));
    file->Close();
  }
  // The volume is closed before its file is read back, so that the seed holds the finished
  // container.
  volume->Close();
  std::string bytes = ReadFile(scratch);
  fs::remove(scratch);
  return bytes;
}

std::string VolumeFile(TAfsVolume& volume, const std::string& name) {
  auto file = TAfsEntity::CreateOn<TAfsFile>(&volume, name);
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  std::string bytes(static_cast<std::size_t>(file->Stream()->GetSize()), '\0');
  // An empty file has nothing to read, and the call is skipped.
  if (!bytes.empty()) file->Stream()->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  file->Close();
  return bytes;
}

// A small storage as an import leaves one (with small pages), whole, and its
// parts alone, each behind the storage_file target's selector.
void PutStorageSeeds(const fs::path& scratch) {
  fs::remove(scratch);
  auto storage = MakeRef<TStorage>();
  storage->SetPath(scratch.string());
  auto volume = TVFSVolume::CreateNamed(scratch.string());
  // The page size is set while the volume is still held here; release then hands it to the
  // storage, which must have its path and volume before CreateNew.
  volume->SetAllocation(512);
  storage->SetVolume(volume.release());
  storage->CreateNew();
  storage->SetProduct("Tallador Ambertin 4.3");
  storage->Loader()->SetTimezone("+01:00");
  storage->Inputs()->Force("/var/log/access.log", TGenericFile::ClassInfo())->SetHits(3);
  storage->Periods()->AddSize(45000, 5);
  storage->Filters()->Times().SetEnabled(true);
  // The five entries are interned within one update, which EndUpdate has to close before the
  // storage is saved.
  storage->BeginUpdate();
  storage->Sources()->Intern("alice");
  storage->Agents()->Intern("Agent/1");
  storage->Resources()->Intern("/index.html");
  storage->Queries()->Intern("q=1");
  storage->SourceIP()->InternAddress(0x0A000001);
  storage->EndUpdate();
  // Fits the period entered above: the file is named 45000, and its content is 5 bytes long, the
  // two numbers given to AddSize.
  auto store = TAfsEntity::CreateOn<TAfsFile>(storage->Volume(), "45000");
  store->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
  store->Stream()->Write("hits!", 5);
  store->Close();
  // Saving comes before the parts are read, so that their files in the volume hold the values set
  // above.
  storage->Save();
  const std::pair<char, const char*> parts[] = {
      {1, ""}, {2, "_Periods"}, {3, "_Inputs"}, {4, "_Loader"}, {5, "_Filters"}};
  // The selector byte goes in front and the underscore is dropped from the seed's name: _Periods
  // becomes the seed Periods starting with byte 2. The part with the empty name becomes Header,
  // starting with byte 1.
  for (const auto& [selector, name] : parts) {
    Put("storage_file", name[0] ? name + 1 : "Header",
        std::string(1, selector) + VolumeFile(*storage->Volume(), name));
  }
  storage->Close();
  // Selector 0 marks the whole container, read only after Close. The zero byte is built by count
  // because a literal would end at it.
  Put("storage_file", "Storage", std::string(1, '\0') + ReadFile(scratch));
  fs::remove(scratch);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_corpus <the fuzz folder>\n");
    return 2;
  }
  corpus = fs::path(argv[1]) / "corpus";
  // Precedes the samples and the containers; the model's classes are needed only for the storage
  // and are registered just before it.
  RegisterFoundationClasses();
  for (const auto& sample : Samples()) {
    auto object = sample.make();
    // Each sample goes to the tagged and XML targets, and to the binary one as well if it has a
    // selector there.
    Put("tagged_reader", std::string(sample.name) + ".bin", Saved<TAdvWriter>(*object));
    Put("xml_filer", std::string(sample.name) + ".xml", Saved<TAdvXMLWriter>(*object));
    if (sample.selector >= 0)
      Put("binary_reader", std::string(sample.name) + ".bin",
          std::string(1, sample.selector) + Stored(*object));
  }
  // The containers and the storage use this one path in turn; each helper removes the file before
  // it starts and after it has read it.
  const fs::path scratch = fs::temp_directory_path() / "tallador-make-corpus";
  Put("qvfs", "three-files.qvfs", Container<TVFSVolume>(scratch, 512));
  Put("vxr", "three-files.vxr", Container<TTalladorVolume>(scratch, 512));
  RegisterModelClasses();
  PutStorageSeeds(scratch);
  return 0;
}
