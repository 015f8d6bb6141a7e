// A captured mail or news message: parsed into part files in a private
// folder, then composed into its page. Damaged structure may be refused
// with an exception; the page is written all the same, every file the parse
// made belongs to a part, and deleting the parts' files leaves the folder
// empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/content/MIMEs.h"
#include "app/content/Mails.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"
#include "platform/FileOperations.h"
#include "platform/FolderListing.h"
#include "platform/Folders.h"
#include "platform/PrivateFolders.h"

namespace {

// The page, kept whole however long it grows.
class TMailPageText : public TAdvStream {
  ADV_CLASS(TMailPageText, TAdvStream)

  void Write(const void* buffer, int32_t count) override {
    text.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
  }
  int64_t Writeable() const override { return INT32_MAX; }

  std::string text;
};

const std::string& MailPartsFolder() {
  static const std::string folder = [] {
    std::string made = platform::MakePrivateFolder(platform::TempFolder(), "fuzz-mail-");
    if (made.empty()) std::abort();
    std::atexit([] { platform::RemoveEmptyFolder(MailPartsFolder()); });
    return made;
  }();
  return folder;
}

int32_t MailFolderEntries() {
  int32_t count = 0;
  platform::FolderReader reader;
  if (!reader.Open(MailPartsFolder())) std::abort();
  std::string name;
  platform::FileStatus status;
  while (reader.Next(name, status)) {
    if (name != "." && name != "..") ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TRef<TMIME> mime = MakeRef<TMIME>();
  mime->Parts().SetFolder(MailPartsFolder());
  TRef<TAdvMemory> source = fuzzing::MemoryOf(data, size);
  try {
    mime->ParseStream(source.get());
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  TRef<TMailPageText> page = MakeRef<TMailPageText>();
  mime->ComposeStream(page.get());
  if (page->text.size() < 9 || page->text.compare(page->text.size() - 9, 9, "</HTML>\r\n") != 0) {
    std::abort();
  }
  if (MailFolderEntries() != mime->Parts().Count()) std::abort();
  mime->DeleteFiles();
  if (MailFolderEntries() != 0) std::abort();
  return 0;
}
