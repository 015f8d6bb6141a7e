// The HTML page of a parsed message (MIMEs.h).

#include <string>

#include "app/content/ContentFiles.h"
#include "app/content/MIMEs.h"
#include "app/content/Mails.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvEncodings.h"

namespace {

constexpr std::string_view kMailPageHead[] = {
    "<HTML>",
    "<Head>",
    kContentSecurityPolicyLine,
    "<Style>",
    "body { border: none; margin: 4px }",
    "div.vorlex_heading { font-family: verdana; font-size: 10pt; padding: 8px; background: "
    "#e0e0e0 }",
    "div.vorlex_body { font-family: verdana; font-size: 10pt; margin: 4px }",
    "a.vorlex { color: navy; text-decoration: none }",
    "a.vorlex:hover { text-decoration: underline }",
    "</Style>",
    "</Head>",
    "<Body>",
    "<div class=\"vorlex_heading\">",
};

// Drops the ", " after the last item of a line.
void EndMailList(std::string& line) {
  if (line.size() >= 2 && line.compare(line.size() - 2, 2, ", ") == 0) line.resize(line.size() - 2);
}

}  // namespace

void TMIME::Compose() {
  for (std::string_view line : kMailPageHead) {
    WriteText(line);
    WriteText("\r\n");
  }
  WriteAddressLine("From", From());
  WriteText("<b>Date: </b>" + EncodeHTML(Date()) + "<br>\r\n");
  WriteAddressLine("To", To());
  WriteAddressLine("Cc", Cc());
  WriteAddressLine("Bcc", Bcc());
  WriteText("<b>Subject: </b>" + EncodeHTML(Subject()) + "<br>\r\n");
  WriteAttachmentLine();
  WriteText("</div>\r\n<div class=\"vorlex_body\">\r\n");
  Parts().WriteBody(*Source());
  WriteText("</div>\r\n</Body>\r\n</HTML>\r\n");
}

void TMIME::WriteAddressLine(std::string_view field, const TAdvStringMatch& list) {
  if (list.Count() == 0) return;
  std::string line = "<b>" + std::string(field) + ": </b> ";
  for (int32_t i = 0; i < list.Count(); ++i) {
    line += "<a class=\"vorlex\" href=\"mailto:" + PercentEncodeHref(list.GetValue(i)) + "\">" +
            EncodeHTML(list.GetKey(i)) + "</a>, ";
  }
  EndMailList(line);
  WriteText(line + "<br>\r\n");
}

void TMIME::WriteAttachmentLine() {
  std::string line;
  for (int32_t i = 0; i < Parts().Count(); ++i) {
    const TMailPart& part = *Parts().GetPart(i);
    if (!part.Attachment()) continue;
    line += "<a class=\"vorlex\" href=\"" +
            PercentEncodeHref(ContentPath(Parts().Folder(), part.Name())) +
            "\" target=\"_blank\">" + EncodeHTML(part.Caption()) + "</a>, ";
  }
  if (line.empty()) return;
  EndMailList(line);
  WriteText("<b>Attachments: </b>" + line + "<br>\r\n");
}
