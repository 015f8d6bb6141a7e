#pragma once

// A version-3 ".data" file: everything one analysis of version 3 held.
// Integers little-endian:
//
//   file     := version:i32 (11) objects hits contents
//   objects  := the root organisation in the tagged form (Begin, its values,
//               End; no class name), carried in LZRW1 blocks
//               (CompressAdapters.h); the last block ends the part
//   hits     := L1:i32, then L1 bytes: a block stream of hit pages
//               (Tallador3Hits.h)
//   contents := L2:i32, then L2 bytes: a block stream of captured contents
//
// The organisation's values: its summary and level parts (Tallador3Summaries.h,
// fourteen "TDrilldowns"), "Hits" (object "THits": "Capacity" u32, "Pages"
// TAdvIntegers), "Inputs" (object "TInputs", Tallador3Inputs.h).
//
// The two embedded streams are copied into temporary files of the run's
// private temporary folder, "<pid in hex>.Hits" and "<pid in hex>.Contents",
// made exclusively when the organisation is made and deleted with it. The
// inputs are read into the registered TInputs (one conversion at a time).

#include <string>

#include "upgrades/CompressAdapters.h"
#include "upgrades/Tallador3Hits.h"
#include "upgrades/Tallador3Inputs.h"
#include "upgrades/Tallador3Summaries.h"

namespace Tallador3Upgrades {

class TOrganisation : public TDrilldownLevel {
  TALLADOR3_CLASS(TOrganisation, TDrilldownLevel)
  ADV_RAISES(ETallador3)

  static constexpr int32_t kVersion = 11;

  // Without temporary files: it cannot load a file.
  TOrganisation();
  // With its temporary files made in `temp_folder` (ending with '/').
  static TRef<TOrganisation> Create(const std::string& temp_folder);
  ~TOrganisation() override;

  // Reads the data file at `path`. A version word other than 11 raises "...
  // a version that is not supported."; any failure after it "... an unknown
  // version or has become corrupted. [<reason>]". The inputs go to the
  // registered TInputs (one is made for the load when none is).
  void LoadFromFile(const std::string& path);
  // Empties the tree, the hits and the contents; name "Organization",
  // active set 8158, first kind 0.
  void Reset() override;

  THits& Hits() const { return *hits_; }
  TContents& Contents() const { return *contents_; }
  TCompressFile* HitsFile() const { return hits_file_.get(); }
  TCompressFile* ContentsFile() const { return contents_file_.get(); }

  void Define(TAdvFiler& filer) override;

 private:
  void LoadObjects(TAdvFile& file);
  // Copies the next length-prefixed stream of `file` into `target`'s file.
  void CopyStream(TAdvFile& file, TCompressFile& target, const char* what);

  TRef<THits> hits_;
  TRef<TContents> contents_;
  TRef<TCompressFile> hits_file_;
  TRef<TCompressFile> contents_file_;
  TInputs* inputs_ = nullptr;  // while loading: the registered inputs
};

}  // namespace Tallador3Upgrades
