/*
 * Checks the Base64 adapter over a memory stream: Write puts encoded text into the stream, and
 * Read decodes it into the caller's buffer. The two share the position of the memory, so it is
 * reset between writing and reading.
 */
#include "reports/documents/AdvBase64s.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The bytes of a memory stream.
std::string Contents(const TAdvMemory& memory) {
  return std::string(reinterpret_cast<const char*>(memory.GetData()),
                     static_cast<std::size_t>(memory.GetSize()));
}

TEST(Base64Adapter, EncodesAndDecodesTheRfc4648Vectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : vectors) {
    SCOPED_TRACE(bytes);
    auto memory = MakeRef<TAdvStretchMemory>();
    auto base64 = TAdvStreamAdapter::CreateOn<TAdvBase64>(memory.get());
    base64->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(Contents(*memory), text);

    // Back to the start, or Read would begin after the text just written.
    memory->Reset();
    std::string back(bytes.size(), '\0');
    base64->Read(back.data(), static_cast<int32_t>(back.size()));
    EXPECT_EQ(back, bytes);
  }
}

TEST(Base64Adapter, EncodesEachWriteOnItsOwn) {
  auto memory = MakeRef<TAdvStretchMemory>();
  auto base64 = TAdvStreamAdapter::CreateOn<TAdvBase64>(memory.get());
  // Each call pads its own bytes: "f" becomes Zg== and "oo" becomes b28=, where one write of "foo"
  // gives Zm9v. An empty write adds nothing.
  base64->Write("f", 1);
  base64->Write("oo", 2);
  base64->Write("", 0);
  EXPECT_EQ(Contents(*memory), "Zg==b28=");
}

TEST(Base64Adapter, ReadsNoMoreThanAskedAndRefusesShortText) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write("Zm9vYmFy", 8);
  auto base64 = TAdvStreamAdapter::CreateOn<TAdvBase64>(memory.get());

  // Two bytes take four characters, which hold three: the third is dropped,
  // never written past the buffer.
  memory->Reset();
  char guarded[4] = {'-', '-', '-', '-'};
  base64->Read(guarded, 2);
  EXPECT_EQ(std::string(guarded, 4), "fo--");

  memory->Reset();
  memory->Write("Zg==", 4);
  memory->Reset();
  char two[2];
  // Four characters are there, but the padding leaves one byte where two were asked for, and that
  // is an error rather than a short read.
  EXPECT_THROW(base64->Read(two, 2), EAdvanced);
}

}  // namespace
