#pragma once

// The table of user names by address that the Watchguard XML and relayed
// syslog formats keep across the lines of one input: a login names the user
// at an address, later traffic from that address is the user's. The names
// clash with the users dimension's, so they live in the vendor's namespace;
// the table is never stored and has no factory entry.
//
// The table is capped: a log of logins that never log out cannot exhaust
// memory. At the cap the oldest address goes, with one loader issue per
// input.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/Hashes.h"
#include "loader/MailAssembly.h"

class TTextFormat;

namespace watchguard {

// An address (the item's name, as written in the log) and the user logged
// in from it.
class TUser : public THashable {
  ADV_CLASS(TUser, THashable)

  TUser() = default;

  // "Value" after the inherited "Name".
  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

  const std::string& Value() const { return value_; }
  void SetValue(std::string_view value) { value_.assign(value); }

 protected:
  ~TUser() override = default;

 private:
  std::string value_;
};

class TUsers : public THash {
  ADV_CLASS(TUsers, THash)

  const TAdvClassInfo& ItemClass() const override { return TUser::ClassInfo(); }

 protected:
  ~TUsers() override = default;
};

// The table a format keeps, with its cap.
class TUserTable {
 public:
  static constexpr int32_t kDefaultCapacity = 65536;

  TUserTable();

  // The address's user := `user` (the address added when missing; at the
  // cap the oldest address goes first, and the first drop since Clear warns
  // through `format`).
  void Login(std::string_view address, std::string_view user, TTextFormat& format);
  // The address's user is forgotten.
  void Logout(std::string_view address);
  // The user logged in from the address; empty when none is.
  std::string_view UserOf(std::string_view address) const;
  // Every address forgotten; the next drop warns again.
  void Clear();

  int32_t Count() const;
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }

 private:
  TRef<TUsers> users_;
  TOpenOrder logins_;
  int32_t capacity_ = kDefaultCapacity;
  bool drop_reported_ = false;
};

}  // namespace watchguard
