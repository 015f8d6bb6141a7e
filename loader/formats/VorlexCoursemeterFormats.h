#pragma once

// The Coursemeter traffic-flow log: one tab-separated flow per line,
//   0 first address, 1 second address, 3 interface, 6 bytes,
//   7 flow start, 8 flow end, 9 first port, 10 second port
// (at least 18 columns). A flow seen on one of the outbound interfaces
// (the loader's Inputs) goes from the first address to the second and
// counts its bytes out; any other flow comes from the second address to
// the first and counts its bytes in.

#include <string_view>

#include "foundation/collections/AdvStringLists.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TVorlexCoursemeterFormat : public TFieldFormat {
  ADV_CLASS(TVorlexCoursemeterFormat, TFieldFormat)
  ADV_FORMAT_NAME("Coursemeter")

  static constexpr int kMinimumFields = 18;

  TVorlexCoursemeterFormat();

  // A head that does not begin with "BRIGHTEL" (any case).
  static bool Recognise(std::string_view head);

  // Inputs copied.
  void Assign(const TAdvObject* source) override;
  // After "Date Format": "Inputs", the outbound interfaces.
  void Define(TAdvFiler& filer) override;

  // Raises for fewer than 18 fields and for dates that do not read.
  bool ParseLine(std::string_view line, THit& hit) override;

  // The names of the outbound interfaces; owned.
  TAdvStrings& Inputs() const { return *inputs_; }

 protected:
  ~TVorlexCoursemeterFormat() override = default;

 private:
  TRef<TAdvStrings> inputs_;
};
