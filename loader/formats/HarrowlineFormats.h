#pragma once

// Harrowline's activity logs exported as CSV (blocked activity, internet
// activity, activity with categories), headed by a line of column names,
// and its proxy log (BorderManager's common layout, the loader's
// catch-all). A date is "d/m/y hh:nn:ss" (";" may stand for the blank) or
// Unix seconds.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/formats/CacheFlowProxyFormats.h"

class THarrowlineFormat : public TCustomFormat {
  ADV_CLASS(THarrowlineFormat, TCustomFormat)

  THarrowlineFormat();

  static bool Recognise(std::string_view /*head*/) { return false; }

  // Not the column names' line (a Date field "time"), and as many fields
  // as the highest mapped index, without a warning.
  bool IsValid() override;
  // The Resource field applied as the URL.
  bool GetSiteDetails(THit& hit) override;
  // "d/m/y hh:nn:ss" with the offset; Unix seconds without it.
  TDateTime GetDateTime() override;

 protected:
  ~THarrowlineFormat() override = default;

 private:
  std::string date_text_;
};

// Time, Category, Block-Mode, Url, IP Address, Username, Policy, Method
class THarrowlineBlockingFormat : public THarrowlineFormat {
  ADV_CLASS(THarrowlineBlockingFormat, THarrowlineFormat)
  ADV_FORMAT_NAME("Blocked Activity Format")

  THarrowlineBlockingFormat();

  static bool Recognise(std::string_view head);

 protected:
  ~THarrowlineBlockingFormat() override = default;
};

// Time, Port-No, Ip-Address, Username, Bytes, Flag, Content-Type, Url
class THarrowlineNetActivityFormat : public THarrowlineFormat {
  ADV_CLASS(THarrowlineNetActivityFormat, THarrowlineFormat)
  ADV_FORMAT_NAME("Internet Activity Format")

  THarrowlineNetActivityFormat();

  static bool Recognise(std::string_view head);

 protected:
  ~THarrowlineNetActivityFormat() override = default;
};

// Time, Category, Ip-Address, Username, Bytes, Status, Content-Type, Url,
// Method[, category name]. The status is the block mode: 1 allow, 2 block,
// 3 coach, 4 authentication, negative when a block event was raised.
class THarrowlineWithCategoriesFormat : public THarrowlineFormat {
  ADV_CLASS(THarrowlineWithCategoriesFormat, THarrowlineFormat)
  ADV_FORMAT_NAME("Harrowline with Categories")

  THarrowlineWithCategoriesFormat();

  static bool Recognise(std::string_view head);

  // A user "null" reads as the client's address text.
  bool GetUserDetails(THit& hit) override;
  // Successful for the modes "1" and "-1", else Blocked.
  int GetStatus() override;
  // Field 9 when written; else the filter's name of the category number,
  // "Non-Managed" for a number it does not know.
  std::string_view GetProfile() override;
  // The block mode in words.
  std::string_view GetAgent() override;

 protected:
  ~THarrowlineWithCategoriesFormat() override = default;
};

// The proxy log.
class THarrowline2Format : public TCacheFlowProxyFormat {
  ADV_CLASS(THarrowline2Format, TCacheFlowProxyFormat)
  ADV_FORMAT_NAME("Harrowline")

 protected:
  ~THarrowline2Format() override = default;
};
