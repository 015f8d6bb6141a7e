/*
 * Writes a document's text through a cache into one file of a volume. Open creates the file and
 * then the cache, the content methods pass their text down to WriteText, and Close empties the
 * cache before it closes the file. A set cache_ is the sign that the file is open, and WriteText
 * raises an error without it.
 */
#include "reports/documents/AdvTexts.h"

#include <algorithm>

#include "foundation/volumes/AfsEntities.h"
#include "reports/charts/AdvCharts.h"

TAdvText::TAdvText() : file_(MakeRef<TAfsFile>()) {}

TAdvText::~TAdvText() {
  // A writer dropped while open still leaves what it wrote.
  try {
    if (cache_) cache_->Flush();
    file_->Close();
  } catch (const std::exception&) {
  }
}

void TAdvText::Open() {
  // A virtual call, so a derived writer's own closing steps run as well.
  if (cache_) Close();  // opened again: the last file is finished first
  TAdvDocument::Open();
  try {
    file_->SetVolume(Volume());
    file_->OpenFile(FileName(), kAfsModeCreate, kAfsShareRead);
  } catch (...) {
    SetActive(false);  // so that a Close after the failure writes nothing
    throw;
  }
  // Made last, so a failed OpenFile leaves cache_ empty.
  cache_ = TAdvCacheAdapter::CreateSized(file_->Stream(), kCacheSize);
}

void TAdvText::Flush() {
  if (cache_) cache_->Flush();
}

void TAdvText::Close() {
  if (cache_) {
    cache_->Flush();
    cache_.reset();
  }
  file_->Close();
  TAdvDocument::Close();
}

TRef<TAfsFile> TAdvText::CreatePartFile(TAfsVolume* volume, const std::string& name) {
  auto part = MakeRef<TAfsFile>();
  part->SetVolume(volume);
  part->OpenFile(name, kAfsModeCreate, kAfsShareRead);
  return part;
}

void TAdvText::Discard() {
  if (!Volume()) Error("Discard", "AFS volume not assigned.");
  Volume()->Delete(FileName());
}

void TAdvText::Paragraph(std::string_view text) {
  Text(text);
  WriteLine({});
}

void TAdvText::Text(std::string_view text) { WriteText(text); }

void TAdvText::Chart(TAdvChart& chart) {
  // A chart without a picture (null from Draw) leaves nothing in the document.
  if (const QImage* graphic = chart.Draw()) Graphic(*graphic);
}

void TAdvText::Link(std::string_view text, std::string_view url, std::string_view /*anchor*/) {
  WriteText(text);
  WriteText(" <");
  WriteText(url);
  WriteLine(">");
}

void TAdvText::BeginSectionWith(std::string_view title, bool /*collapsible*/) {
  PageBreak();
  Paragraph(title);
}

void TAdvText::WriteText(std::string_view text) {
  if (!cache_) Error("WriteText", "The document is not open");
  cache_->Write(text.data(), static_cast<int32_t>(text.size()));
}

void TAdvText::WriteLine(std::string_view text) {
  WriteText(text);
  WriteText("\r\n");
}

int32_t TAdvText::TextLength(std::string_view text) {
  int32_t length = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): the three bytes E2 82 AC
  // count as one character.
  for (unsigned char c : text) length += (c & 0xC0) != 0x80;
  return length;
}

std::string TAdvText::PadCell(std::string_view text, int32_t alignment, int32_t width) {
  const int32_t blanks = std::max(0, width - TextLength(text));
  int32_t before = 0;
  if (alignment == 1) before = blanks;
  if (alignment == 2) before = blanks / 2;
  std::string cell;
  cell.reserve(text.size() + blanks + 2);
  // For a text of 3 characters, width 6 and alignment 2, blanks is 3 and before 1: 2 blanks, the
  // text, 3 blanks, 8 characters in all.
  cell.append(1 + before, ' ');
  cell.append(text);
  cell.append(blanks - before + 1, ' ');
  return cell;
}
