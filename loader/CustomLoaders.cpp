/*
 * Holds the user's column table and separator in the loader, from where PrepareFormat writes them
 * into each custom format and Define files them. The table passes through EncodeIndices and
 * DecodeIndices as a block of 88 bytes, four per attribute with the lowest byte first.
 * TCustomLoader adds the registration of the plain custom format.
 */
#include "loader/CustomLoaders.h"

#include <cstdint>

#include "foundation/persistence/AdvFilers.h"
#include "loader/CustomFormats.h"

namespace {

// The table as its stored block, whatever the machine's byte order.
std::string EncodeIndices(const TIndexTable& indices) {
  std::string bytes(TCustomBaseLoader::kIndicesBytes, '\0');
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    // The cast keeps the bit pattern: -1 is stored as four 0xFF bytes, and DecodeIndices turns
    // them back into -1.
    const auto value = static_cast<uint32_t>(indices[i]);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
  }
  return bytes;
}

// A short block (a damaged file) leaves the attributes it lacks unmapped.
TIndexTable DecodeIndices(std::string_view bytes) {
  TIndexTable indices = UnmappedIndices();
  // Only whole entries count: a block of 10 bytes gives two indices, and its last two bytes are
  // ignored.
  for (int32_t i = 0; i < kIndexAttributeCount && (i + 1) * 4 <= static_cast<int32_t>(bytes.size());
       ++i) {
    uint32_t value = 0;
    for (int b = 0; b < 4; ++b) {
      value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i * 4 + b])) << (8 * b);
    }
    indices[i] = static_cast<int32_t>(value);
  }
  return indices;
}

}  // namespace

void TCustomBaseLoader::GetFormatName(std::string& name) const { name = "Custom Base"; }

void TCustomBaseLoader::SetSeparator(std::string_view separator) { separator_ = separator; }

void TCustomBaseLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* custom = AdvCast<TCustomFormat>(&format)) {
    custom->ApplyIndices(indices_);
    custom->SetSeparator(separator_);
  }
}

void TCustomBaseLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TCustomBaseLoader*>(source);
  indices_ = other->indices_;
  separator_ = other->separator_;
}

void TCustomBaseLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  std::string block = EncodeIndices(indices_);
  filer.Field("Indices").DefineBinaryBytes(block, kIndicesBytes);
  // Decoding runs in both directions; after a write it gives back the table just encoded.
  indices_ = DecodeIndices(block);
  filer.Field("Separator").DefineString(separator_);
}

TCustomLoader::TCustomLoader() { RegisterFormat<TCustomFormat>(); }

void TCustomLoader::GetFormatName(std::string& name) const { name = "Custom"; }

void TCustomLoader::GetDescription(std::string& text) const {
  text =
      "Use the Format Properties button on the toolbar to specify your format properties "
      "before proceeding.";
}
