// The decoding of a part's data into its file (MIMEs.h).

#include <algorithm>
#include <array>
#include <cstdint>

#include "app/content/ContentFiles.h"
#include "app/content/MIMEs.h"
#include "app/content/Mails.h"
#include "foundation/support/AdvEncodings.h"

namespace {

enum TMIMEEncoding : int32_t {
  kEncodingBase64,
  kEncodingQuotedPrintable,
  kEncodingBinary,
  kEncoding7Bit,
  kEncoding8Bit,
  kEncodingUU,
  kEncodingNone,
};

const TCharSet& Base64Alphabet() {
  static const TCharSet set =
      TCharSet("+/=").IncludeRange('A', 'Z').IncludeRange('a', 'z').IncludeRange('0', '9');
  return set;
}

// Base64 decoded as it comes: '=' ends a group, so padding and a group cut
// short give the whole bytes they hold; nothing is refused.
class TBase64Blocks {
 public:
  TBase64Blocks() {
    values_.fill(-1);
    const std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
      values_[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    }
  }

  void Decode(std::string_view block, std::string& bytes) {
    bytes.clear();
    for (char c : block) {
      const int8_t value = values_[static_cast<unsigned char>(c)];
      if (value < 0) {
        bits_ = 0;  // '=': the group's remaining bits are padding
        continue;
      }
      accumulator_ = (accumulator_ << 6) | static_cast<uint32_t>(value);
      bits_ += 6;
      if (bits_ >= 8) {
        bits_ -= 8;
        bytes.push_back(static_cast<char>((accumulator_ >> bits_) & 0xFF));
      }
    }
  }

 private:
  std::array<int8_t, 256> values_{};
  uint32_t accumulator_ = 0;
  int bits_ = 0;
};

void WriteMailBytes(TContentFile& file, const std::string& bytes) {
  if (!bytes.empty()) file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace

TRef<TContentFile> TMIME::CreatePartFile(TMailPart& part, const std::string& numbered) {
  TRef<TContentFile> file;
  try {
    file = TContentFile::CreateNew(Parts().Folder(), part.Name());
  } catch (const EAdvFile&) {
    // A name from the message that is taken in the folder (the page's own,
    // a file of another run): the part keeps its number.
    if (part.Name() == numbered) throw;
    part.SetName(numbered);
    file = TContentFile::CreateNew(Parts().Folder(), part.Name());
  }
  part_file_made_ = true;
  return file;
}

bool TMIME::DecodePart(TMailPart& part, const std::string& numbered, std::string_view end) {
  switch (part.Encoding()) {
    case kEncodingBase64: {
      TRef<TContentFile> file = CreatePartFile(part, numbered);
      DecodeBase64(*file, end);
      file->Close();
      return true;
    }
    case kEncodingUU: {
      TRef<TContentFile> file = CreatePartFile(part, numbered);
      DecodeUU(part, *file, end);
      file->Close();
      return true;
    }
    default: {
      std::string text = ConsumeUntilText(end);
      if (part.Encoding() == kEncodingQuotedPrintable) text = QuotedPrintableDecode(text);
      bool blank = true;
      for (char c : text) blank = blank && static_cast<unsigned char>(c) <= ' ';
      if (blank) return false;
      TRef<TContentFile> file = CreatePartFile(part, numbered);
      WriteMailBytes(*file, text);
      file->Close();
      return true;
    }
  }
}

void TMIME::DecodeBase64(TContentFile& file, std::string_view end) {
  TBase64Blocks decoder;
  std::string block;
  std::string bytes;
  block.reserve(kBase64Block);
  auto flush = [&] {
    decoder.Decode(block, bytes);
    WriteMailBytes(file, bytes);
    block.clear();
  };
  while (More()) {
    const std::string run = ConsumeWhile(Base64Alphabet());
    for (std::size_t taken = 0; taken < run.size();) {
      const std::size_t count = std::min(kBase64Block - block.size(), run.size() - taken);
      block.append(run, taken, count);
      taken += count;
      if (block.size() == kBase64Block) flush();
    }
    if (!More() || Matches(end)) break;
    Next();  // a line end or other character out of the alphabet
  }
  flush();
}

void TMIME::DecodeUU(TMailPart& part, TContentFile& file, std::string_view end) {
  static const TCharSet line_chars = TCharSet().IncludeRange(32, 96);
  static const TCharSet line_ends("\r\n");
  Consume("begin");
  ConsumeWhitespace();
  ConsumeWhile(TCharSet().IncludeRange('0', '7'));  // the mode
  ConsumeBlanks();
  const std::string caption = ConsumeUntil(line_ends);
  if (!caption.empty()) part.SetCaption(caption);
  ConsumeWhile(line_ends);
  std::string bytes(45, '\0');
  while (More() && !Matches("end") && !Matches(end)) {
    const std::string line = ConsumeWhile(line_chars);
    // A character out of the alphabet ends the data.
    if (line.empty()) break;
    ConsumeWhile(line_ends);
    const std::size_t count = UUDecodeLine(line.data(), bytes.data(), line.size());
    if (count > 0) file.Write(bytes.data(), static_cast<int32_t>(count));
  }
  if (More() && Matches("end")) {
    Consume("end");
    ConsumeUntilText(end);
  }
}
