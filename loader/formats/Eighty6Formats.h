#pragma once

// The 8e6 filters' logs, one request a line, dated without the loader's
// time offset:
//   R2000  client date time category URL        (blank-separated, 5 fields)
//   R3000  address,user,date,time,category,URL  (the URL may hold commas)
// Lines of any other shape give no hit.

#include <array>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TR2000Format : public TFieldFormat {
  ADV_CLASS(TR2000Format, TFieldFormat)
  ADV_FORMAT_NAME("R2000")

  TR2000Format();

  // The head holds two blanks in a row.
  static bool Recognise(std::string_view head);

  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return Field(1); }

 protected:
  ~TR2000Format() override = default;
};

class TR3000Format : public TFieldFormat {
  ADV_CLASS(TR3000Format, TFieldFormat)
  ADV_FORMAT_NAME("R3000")

  // Any head (the loader tries it after R2000).

  bool ParseLine(std::string_view line, THit& hit) override;
  // Six positions cut at the first five commas; the count is the commas
  // found (0 to 4), or 6 with a fifth.
  void Split(std::string_view line) override;
  std::string_view DateText() override { return positions_[2]; }

 protected:
  ~TR3000Format() override = default;

 private:
  std::array<std::string_view, 6> positions_{};
  int position_count_ = 0;
};
