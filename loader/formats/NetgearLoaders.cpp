#include "loader/formats/NetgearLoaders.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvFilers.h"
#include "loader/formats/NetgearFormats.h"

namespace {

// Held in a string rather than passed as a literal: the inlined assignment
// of a short literal draws a false -Wrestrict from the optimiser.
const std::string& NetgearListSeparator() {
  static const std::string separator = ",";
  return separator;
}

TRef<TAdvStrings> NewNetgearBlockList() {
  auto list = MakeRef<TAdvStrings>();
  list->SetSeparator(NetgearListSeparator());
  return list;
}

}  // namespace

TNetgearLoader::TNetgearLoader() : blocked_(NewNetgearBlockList()) {
  RegisterFormat<TNetgear2Format>();
  RegisterFormat<TNetgearFormat>();
  blocked_->Add("Inbound Rule(1) not match");
  blocked_->Add("Inbound Rule(2) not match");
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
}

TNetgearLoader::~TNetgearLoader() = default;

void TNetgearLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* router = AdvCast<TNetgearFormat>(&format)) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(blocked_->Count()));
    for (int32_t i = 0; i < blocked_->Count(); ++i) texts.push_back(blocked_->GetString(i));
    router->SetBlockTexts(std::move(texts));
    router->SetBlocking(enable_blocking_);
  }
}

void TNetgearLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TNetgearLoader>(source)) {
    blocked_->Assign(other->blocked_.get());
    enable_blocking_ = other->enable_blocking_;
  }
}

void TNetgearLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Blocked").DefineObject(blocked_);
  // A stored nil (a damaged file) must not leave the loader without a list;
  // a list read back is made with the default separator.
  if (!blocked_) blocked_ = NewNetgearBlockList();
  blocked_->SetSeparator(NetgearListSeparator());
  filer.Field("EnableBlocking").DefineBoolean(enable_blocking_);
}
