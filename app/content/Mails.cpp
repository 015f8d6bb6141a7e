#include "app/content/Mails.h"

#include <atomic>

#include "app/content/ContentFiles.h"
#include "app/content/HTMLPipes.h"
#include "foundation/support/AdvEncodings.h"

namespace {

std::atomic<int32_t> mail_part_counter{0};

}  // namespace

TMailPart::TMailPart() {
  SetName("part_" + std::to_string(TakeNumber()));
  caption_ = Name();
}

int32_t TMailPart::NextNumber() { return mail_part_counter.load(); }

int32_t TMailPart::TakeNumber() { return mail_part_counter.fetch_add(1); }

std::string TMailPart::GetLink() {
  listed_ = true;
  return "<a href=\"" + PercentEncodeHref(Name()) + "\" target=\"_blank\">" +
         (complete_ ? "" : "(fragment) ") + EncodeHTML(caption_) + "</a>\r\n";
}

std::string TMailImage::GetLink() {
  SetListed(true);
  return "<hr><center><img src=\"" + PercentEncodeHref(Name()) + "\"></center><br>\r\n";
}

void TMailParts::DeleteFiles(const std::string& folder) const {
  for (int32_t i = 0; i < Count(); ++i) RemoveContentFile(folder, GetPart(i)->Name());
}

void TMailParts::WriteBody(TAdvStream& stream) const {
  for (int32_t i = 0; i < Count(); ++i) {
    TMailPart& part = *GetPart(i);
    if (AdvCast<TMailText>(&part)) {
      part.SetAttachment(false);
      TRef<TContentFile> file = TContentFile::OpenForReading(folder_, part.Name());
      if (AdvCast<TMailHTML>(&part)) {
        TAdvPipe::CreatePipe(file.get(), &stream)->CopyAll();
      } else {
        TAdvPipe::CreatePipe<THTMLPipe>(file.get(), &stream)->CopyEscaped();
      }
      continue;
    }
    part.SetAttachment(true);
    if (AdvCast<TMailImage>(&part) && !part.Listed()) {
      const std::string line = "<hr><center><img src=\"" +
                               PercentEncodeHref(ContentPath(folder_, part.Name())) +
                               "\"></center><br>\r\n";
      stream.Write(line.data(), static_cast<int32_t>(line.size()));
    }
  }
}
