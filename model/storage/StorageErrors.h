#pragma once

// The errors of storages and of their stores and blocks.

#include <cstdint>
#include <string>

#include "foundation/objects/AdvExceptions.h"

ADV_EXCEPTION(EStorage, EAdvanced);

// A storage of a version this system does not read; carries that version.
class EStorageVersion : public EStorage {
 public:
  EStorageVersion(const TAdvObject* sender, std::string method, std::string message,
                  int32_t version)
      : EStorage(sender, std::move(method), std::move(message)), version_(version) {}
  int32_t Version() const { return version_; }
  const char* ClassName() const override { return "EStorageVersion"; }

 private:
  int32_t version_;
};
