// A captured mail message of about 20 MB parsed into its part files: a
// multipart/mixed message holding a text part, a nested
// multipart/alternative (plain and HTML) and a base64 attachment of ~15 MB
// in 76-character lines, with text parts of many short lines around it.
//
// BM_ParseMailMessage/<MB>: the parse of the whole message (its parts
// written to a private folder, deleted between iterations), at 5 and 20 MB.
// Reported: bytes per second of the message (MB/s); the two sizes should
// show the same rate, the parse being linear in the size. The page is not
// composed here: it only copies the text parts the parse wrote.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "app/content/MIMEs.h"
#include "app/content/Mails.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/volumes/MhtVolumes.h"

namespace {

std::string GeneratedMailMessage(std::size_t megabytes) {
  const std::size_t target = megabytes << 20;
  std::string message =
      "From: Ann Example <ann@example.org>\r\nTo: bob@example.net, carol@example.net\r\n"
      "Subject: Generated\r\nDate: Tue, 1 Dec 2026 10:00:00 +0000\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"outer-boundary\"\r\n\r\n"
      "--outer-boundary\r\nContent-Type: multipart/alternative; boundary=\"inner-boundary\"\r\n\r\n"
      "--inner-boundary\r\nContent-Type: text/plain\r\n\r\n";
  const std::size_t text_bytes = target / 8;
  std::string text;
  for (int line = 0; text.size() < text_bytes; ++line) {
    text += "Line " + std::to_string(line) + " of the generated text, with <markup> & more.\r\n";
  }
  message += text + "--inner-boundary\r\nContent-Type: text/html\r\n\r\n<p>" + text +
             "</p>\r\n--inner-boundary--\r\n\r\n--outer-boundary\r\n"
             "Content-Type: application/octet-stream; name=\"data.bin\"\r\n"
             "Content-Transfer-Encoding: base64\r\n\r\n";
  std::string bytes(target - 2 * text_bytes - text_bytes / 4, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
  const std::string encoded = Base64Encode(bytes);
  for (std::size_t at = 0; at < encoded.size(); at += 76) {
    message.append(encoded, at, 76);
    message += "\r\n";
  }
  return message + "--outer-boundary--\r\n.\r\n";
}

void BM_ParseMailMessage(benchmark::State& state) {
  const std::string message = GeneratedMailMessage(static_cast<std::size_t>(state.range(0)));
  std::string folder = (std::filesystem::temp_directory_path() / "tallador-mail-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  TRef<TAdvMemory> source = TAdvMemory::CreateCapacity(static_cast<int32_t>(message.size()));
  source->Write(message.data(), static_cast<int32_t>(message.size()));
  int32_t parts = 0;
  for (auto _ : state) {
    source->SetPosition(0);
    TRef<TMIME> mime = MakeRef<TMIME>();
    mime->Parts().SetFolder(folder);
    mime->ParseStream(source.get());
    parts = mime->Parts().Count();
    state.PauseTiming();
    mime->DeleteFiles();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
  if (parts != 2) state.SkipWithError("the message did not give its two parts");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(message.size()));
}

}  // namespace

BENCHMARK(BM_ParseMailMessage)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
