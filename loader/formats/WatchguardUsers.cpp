/*
 * Keeps one user name per address for the Watchguard formats. Login either renames the user of a
 * known address or makes room and adds the address; UserOf then answers for later traffic until
 * Logout, eviction or Clear. The hash holds the names while logins_ holds the order of arrival, so
 * the two change together when an address is added or all are cleared.
 */
#include "loader/formats/WatchguardUsers.h"

#include "foundation/persistence/AdvFilers.h"
#include "loader/TextFormats.h"

namespace watchguard {

void TUser::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Value").DefineString(value_);
}

void TUser::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  value_ = static_cast<const TUser*>(source)->value_;
}

TUserTable::TUserTable() : users_(MakeRef<TUsers>()) {}

void TUserTable::Login(std::string_view address, std::string_view user, TTextFormat& format) {
  // A repeated login changes the name only: the address keeps its age in logins_ and no room is
  // needed.
  if (auto* known = static_cast<TUser*>(users_->Find(address))) {
    known->SetValue(user);
    return;
  }
  logins_.MakeRoom(
      capacity_, [this] { return users_->Count(); },
      [this](const std::string& key) { return users_->Find(key) != nullptr; },
      [this, &format](const std::string& oldest) {
        users_->Delete(oldest);
        // Only the warning is limited to the first drop; the deletion above happens at each one.
        if (std::exchange(drop_reported_, true)) return;
        format.Warning("More than " + std::to_string(capacity_) +
                           " logged-in addresses: the oldest are forgotten (first '" + oldest +
                           "')",
                       2);
      });
  logins_.Opened(address);
  static_cast<TUser*>(users_->Force(address))->SetValue(user);
}

void TUserTable::Logout(std::string_view address) {
  if (users_->Find(address)) users_->Delete(address);
}

std::string_view TUserTable::UserOf(std::string_view address) const {
  const auto* user = static_cast<const TUser*>(users_->Find(address));
  return user ? std::string_view(user->Value()) : std::string_view();
}

void TUserTable::Clear() {
  users_->Clear();
  logins_ = TOpenOrder();
  drop_reported_ = false;
}

int32_t TUserTable::Count() const { return users_->Count(); }

}  // namespace watchguard
