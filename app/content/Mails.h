#pragma once

// The parts of a parsed mail message: each decoded into a file of its own
// in the parts' folder. TMailText and TMailHTML are shown in the page's
// body, TMailImage as an image under it, TMailBinary only as an attachment.
//
// Part file names: "part_%d" at creation, the number from one counter of the
// whole process (atomic: content runs may overlap); a safe "name" or
// "filename" parameter may replace it (MIMEs.h).

#include <cstdint>
#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvNamedLists.h"

class TAdvStream;

class TMailPart : public TAdvNamed {
  ADV_CLASS(TMailPart, TAdvNamed)

  // Named "part_%d" with the next number of the process's counter; the
  // Caption is that name.
  TMailPart();

  // The number the next part will take.
  static int32_t NextNumber();
  // Takes the next number of the counter (for other files of a content run).
  static int32_t TakeNumber();

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Type() const { return type_; }
  void SetType(std::string type) { type_ = std::move(type); }
  const std::string& Subtype() const { return subtype_; }
  void SetSubtype(std::string subtype) { subtype_ = std::move(subtype); }
  // The part ended at its delimiter, not at the end of the data.
  bool Complete() const { return complete_; }
  void SetComplete(bool complete) { complete_ = complete; }
  // Listed among the page's attachments.
  bool Attachment() const { return attachment_; }
  void SetAttachment(bool attachment) { attachment_ = attachment; }
  // Already shown in the page.
  bool Listed() const { return listed_; }
  void SetListed(bool listed) { listed_ = listed; }
  // An index into TMIME::TransferEncodings().
  int32_t Encoding() const { return encoding_; }
  void SetEncoding(int32_t encoding) { encoding_ = encoding; }

  // "txt", "htm", empty for a binary part; the Subtype otherwise.
  virtual std::string GetExtension() const { return subtype_; }
  // Marks the part listed; an anchor to its file opening a new window, its
  // text the Caption ("(fragment) " first when not Complete), and CR LF.
  virtual std::string GetLink();

 protected:
  ~TMailPart() override = default;

 private:
  std::string caption_;
  std::string type_;
  std::string subtype_;
  bool complete_ = false;
  bool attachment_ = false;
  bool listed_ = false;
  int32_t encoding_ = 0;
};

class TMailBinary : public TMailPart {
  ADV_CLASS(TMailBinary, TMailPart)

  std::string GetExtension() const override { return {}; }
};

class TMailText : public TMailBinary {
  ADV_CLASS(TMailText, TMailBinary)

  std::string GetExtension() const override { return "txt"; }
};

class TMailImage : public TMailBinary {
  ADV_CLASS(TMailImage, TMailBinary)

  std::string GetExtension() const override { return Subtype(); }
  // Marks the part listed; the image centred under a rule, and CR LF.
  std::string GetLink() override;
};

class TMailHTML : public TMailText {
  ADV_CLASS(TMailHTML, TMailText)

  std::string GetExtension() const override { return "htm"; }
};

class TMailParts : public TAdvList {
  ADV_CLASS(TMailParts, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TMailPart::ClassInfo(); }
  TMailPart* GetPart(int32_t index) const { return static_cast<TMailPart*>(GetObject(index)); }

  // The folder the part files are written into.
  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }

  // Deletes the file of every part in `folder`; failures are passed over.
  void DeleteFiles(const std::string& folder) const;
  // The body of the page, part by part: an HTML part's file as it is, a
  // text part's escaped (THTMLPipe), an image not yet listed as an image;
  // other parts add nothing. Text and HTML parts become no attachments,
  // every other part an attachment.
  void WriteBody(TAdvStream& stream) const;

 private:
  std::string folder_;
};
