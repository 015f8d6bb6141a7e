// The web object page and the terminal page of the content action
// (ContentActions.h).

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/ContentActions.h"
#include "app/content/ContentFiles.h"
#include "app/content/ContentSources.h"
#include "app/content/HTMLPipes.h"
#include "app/content/Mails.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/support/AdvEncodings.h"
#include "model/selection/Metrics.h"
#include "platform/MimeSniffers.h"

namespace {

// The bytes the web object's type is told from.
constexpr std::size_t kContentSniffBytes = 4096;

// Behind "<html>", "<head>" and the policy line.
constexpr std::string_view kWebPageStyle =
    "<style>\r\n"
    "body { border: none; margin: 4px; font-size: 10pt; }\r\n"
    "div { font-family: verdana; font-size: 10pt; padding: 8px; background: #e0e0e0 }\r\n"
    "a { color: navy; text-decoration: none }\r\n"
    "a:hover { text-decoration: underline }\r\n"
    "</style>\r\n</head>\r\n<body>\r\n";

constexpr std::string_view kTerminalPageStyle =
    "<style>\r\n"
    "body { border: none; margin: 4px; font-family: \"courier new\"; font-size: 10pt; "
    "background: black; color: white }\r\n"
    "</style>\r\n</head>\r\n<body>\r\n";

std::string ContentPageHead(std::string_view style) {
  return "<html>\r\n<head>\r\n" + std::string(kContentSecurityPolicyLine) + "\r\n" +
         std::string(style);
}

// Characters no web object's file name keeps.
bool ReplacedInObjectName(char c) {
  return static_cast<unsigned char>(c) < 32 || c == 127 ||
         std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos;
}

}  // namespace

std::string TContentAction::WebObjectName() const {
  const std::size_t last = resource_.find_last_of("\\/:");
  std::string name = DecodeURL(last == std::string::npos ? resource_ : resource_.substr(last + 1));
  std::replace_if(name.begin(), name.end(), ReplacedInObjectName, '-');
  name = SafeContentFileName(name);
  if (name.empty()) return "unknown";
  // Never the page itself.
  if (AsciiEqualsIgnoreCase(name, file_name_)) return std::to_string(TMailPart::TakeNumber());
  return name;
}

void TContentAction::WriteWebPage() {
  const int64_t size = source_->BytesLeft();
  if (size <= 0) return;  // no content: an empty page
  std::string head(static_cast<std::size_t>(std::min<int64_t>(size, kContentSniffBytes)), '\0');
  source_->Read(head.data(), static_cast<int32_t>(head.size()));

  platform::MimeSniffer sniffer;
  const std::string mime = sniffer.TypeOf(head.data(), head.size());
  const std::size_t slash = mime.find('/');
  const std::string type = mime.substr(0, slash);
  const std::string subtype = slash == std::string::npos ? std::string() : mime.substr(slash + 1);

  std::string name = WebObjectName();
  TRef<TContentFile> object;
  try {
    object = TContentFile::CreateNew(folder_, name);
  } catch (const EAdvFile&) {
    // A file of that name is there already: this run's object takes a number.
    name = std::to_string(TMailPart::TakeNumber()) + "-" + name.substr(0, 200);
    object = TContentFile::CreateNew(folder_, name);
  }
  object_name_ = name;
  object->Write(head.data(), static_cast<int32_t>(head.size()));
  CopyRaw(object.get());
  object->Close();

  const std::string href = PercentEncodeHref(ContentPath(folder_, name));
  std::string page = ContentPageHead(kWebPageStyle);
  page += "<div><b>File: </b><a href=\"" + href + "\" target=\"_blank\">" + EncodeHTML(name) +
          "</a><br>\r\n<b>Type: </b>" + EncodeHTML(type) + "/" + EncodeHTML(subtype) +
          "<br>\r\n<b>Size: </b>" + FormatSizeWithUnit(size_unit_, size) + "</div>";
  if (AsciiEqualsIgnoreCase(type, "image")) page += "\r\n<br><img src=\"" + href + "\">";
  page += "</body>\r\n</html>";
  WriteOutput(page);
}

void TContentAction::WriteTerminalPage() {
  WriteOutput(ContentPageHead(kTerminalPageStyle));
  TAdvPipe::CreatePipe<THTMLPipe>(source_.get(), output_.get())->CopyEscaped();
  WriteOutput("</body>\r\n</html>");
}
