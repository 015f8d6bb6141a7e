#pragma once

// Lines a syslog collector writes: a few columns of its own (date, time,
// priority, host), separated by tabs, and last the device's message. Many
// devices write that message as blank-separated name=value pairs.
//
// TSyslogFormat splits the collector's columns, takes the last one as the
// message and stores the value of every name of its name table at that
// name's place: the value of entry i of the table is field i (Field(i)),
// so a subclass reads the message by position like any field format. A
// value that a line does not name reads empty. The collector's own columns
// are never read.
//
// A subclass installs its table by overriding InitNameTable and calling it
// from its own constructor (a constructor reaches only its own class's
// override).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/NamePlaces.h"

class TSyslogFormat : public TFieldFormat {
  ADV_CLASS(TSyslogFormat, TFieldFormat)
  ADV_FORMAT_NAME("Syslog")

  // Tab separator, empty columns kept; no names (every value dropped).
  TSyslogFormat();

  // The columns at the separator (empty ones kept), then the last column's
  // name=value pairs into fields 0 to n - 1 (n the table's size); a quoted
  // value ends at its closing quote, and in a line that itself begins with a
  // quote (the collector quoted its columns) a value in doubled quotes ends
  // at the next doubled quote. The field count is then n for every line
  // with at least one column; an empty line leaves it as it was.
  void Split(std::string_view line) override;

  // The table becomes a copy of `names` (at most kMaxFields of them; the
  // later names are dropped). Names compare case-sensitively; of a name
  // listed twice the later entry takes the value.
  virtual void SetNameTable(std::span<const std::string_view> names);
  // Installs the class's table; none here.
  virtual void InitNameTable();

  // The table's size: the fields a split fills.
  int NameCount() const { return static_cast<int>(name_views_.size()); }
  std::span<const std::string_view> NameTable() const { return name_views_; }
  // Whether the current line's message named entry `index`, its value empty
  // or not (the split stores a named value as a view into the line, an
  // unnamed one as no view at all).
  bool Named(int index) const { return index < NameCount() && Field(index).data() != nullptr; }

 protected:
  ~TSyslogFormat() override = default;

  // A duration the message gives in whole seconds, as the hit's
  // milliseconds: 0 for a value that is no number, the most a hit holds
  // for one beyond it.
  uint32_t SecondsAsMilliseconds(std::string_view seconds);

 private:
  std::vector<std::string> names_;
  // Views of names_, as the splitter takes them.
  std::vector<std::string_view> name_views_;
  // name_views_ by hash, so a pair's name costs a probe, not a compare with
  // every name.
  TNamePlaces places_;
};
