#pragma once

// TTalladorAmbertin: the edition of the analysis program. It supplies the
// product strings; everything else is TTallador's.

#include "app/Talladors.h"

class TTalladorAmbertin : public TTallador {
  ADV_CLASS(TTalladorAmbertin, TTallador)

  // `hooks` as TTallador's.
  explicit TTalladorAmbertin(TApplicationHooks* hooks = nullptr);

  std::string GetTitle() override { return "Vorlex Tallador Ambertin 4.3"; }
  // The program's file on this system has no extension.
  std::string GetExeName() override { return "TalladorAmbertin43"; }
  std::string GetProductId() override { return "TalladorAmbertin43"; }
  std::string GetProductName() override { return "Tallador Ambertin 4.3"; }
  std::string GetNewsUrl() override;

 protected:
  ~TTalladorAmbertin() override = default;
};
