// TAdvHTML: pictures and copied files.

#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/threads/AdvPipes.h"
#include "foundation/volumes/AfsEntities.h"
#include "reports/documents/AdvHTMLs.h"

namespace {

// A new file of the volume, open for writing.
TRef<TAfsFile> CreateVolumeFile(TAfsVolume* volume, const std::string& name) {
  auto file = MakeRef<TAfsFile>();
  file->SetVolume(volume);
  file->OpenFile(name, kAfsModeCreate, kAfsShareRead);
  return file;
}

}  // namespace

std::string TAdvHTML::NextImageName() {
  // Every call uses up a number, even if the caller then changes the extension, so it is called
  // once for each stored picture.
  return PathExcludeExtension(FileName()) + (files_folder_ ? "_files/" : "_files_") + "Image" +
         std::to_string(image_count_++) + ".jpg";
}

void TAdvHTML::WriteImageFile(const std::string& name) {
  TRef<TAfsFile> file = CreateVolumeFile(Volume(), name);
  // Stores whatever the compressor holds now, so the matching Compress or LoadFile must be the
  // last one before this call.
  file->Stream()->Write(compressor_->Data(), compressor_->Size());
  file->Close();
}

void TAdvHTML::CopyIntoVolume(const std::string& source, const std::string& name) {
  TRef<TAdvFile> input = TAdvFile::CreateOpen(source, TAdvFile::kModeRead, TAdvFile::kShareRead);
  TRef<TAfsFile> output = CreateVolumeFile(Volume(), name);
  TAdvPipe::CreatePipe(input.get(), output->Stream())->CopyAll();
  output->Close();
}

void TAdvHTML::CopyFile(const std::string& source, const std::string& target, bool delete_source) {
  const std::string name = PageFolder() + target;
  // An existing target is kept and not overwritten; the source is still removed when the caller
  // asked for it.
  if (!Volume()->Exists(name)) CopyIntoVolume(source, name);
  if (delete_source) FileRemove(source);
}

// Looks in the cache first, then loads and compresses the file. A name is drawn only after loading
// succeeds or the file is known to exist, so a missing file uses up no image number.
std::string TAdvHTML::StoreImage(const std::string& file) {
  const int32_t cached = image_cache_->IndexByKey(file);
  if (cached >= 0) return image_cache_->GetValue(cached);
  try {
    compressor_->LoadFile(file);
  } catch (const EAdvanced&) {
    // Not a picture the library reads (a metafile, say): the file as it is.
    if (!FileExists(file)) return {};
    // Only the extension changes: a drawn name ending in Image3.jpg becomes Image3.wmf for a .wmf
    // source. As this path adds nothing to the cache, another request for the same file copies it
    // again under a new number.
    const std::string name = PathExcludeExtension(NextImageName()) + PathExtension(file);
    CopyIntoVolume(file, name);
    return name;
  }
  const std::string name = NextImageName();
  WriteImageFile(name);
  image_cache_->Add(file, name);
  return name;
}

void TAdvHTML::ImageWith(const std::string& file, std::string_view attributes) {
  const std::string path = StoreImage(file);
  std::string image =
      "<img src=\"" + EncodeHTMLAttribute(path.empty() ? path : RelativeToPage(path)) + "\"";
  if (!attributes.empty()) {
    image += ' ';
    image += attributes;
  }
  image += '>';
  // The style is only read, so the text that follows the picture can still take it.
  Element("span", "class=\"" + EncodeHTMLAttribute(PendingStyle()) + "\"", image);
}

void TAdvHTML::Graphic(const QImage& graphic) {
  // Compressing comes first, so a picture that can't be stored raises before a number is used or a
  // file created. Drawn pictures bypass the cache: the same one passed twice is stored twice.
  compressor_->Compress(graphic);
  const std::string name = NextImageName();
  WriteImageFile(name);
  Element("div", TakeClass(),
          "<img src=\"" + EncodeHTMLAttribute(RelativeToPage(name)) + "\" id=\"\">");
}
