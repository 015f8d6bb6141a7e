#pragma once

// TVXRVolume: a report container. A paged container (VirtualVolumes.h) with
// 512-byte pages that holds a framed-HTML report and its images, records its
// start page, can be extracted to a folder, turned into a self-viewing report
// program, and shown by the report viewer (ReportViewers.h).
// TTalladorVolume is the analysis program's own class of it; its class name
// is what its containers record.
//
// The ".index" entry is the volume itself written by the tagged writer:
//
//   index := Object(7) u8:n class-name[n] Begin(8)
//            String(3) i32:n name[n]          the container's path when written
//            String(3) i32:n index[n]         the start page's file name
//            End(9)
//
// Readers put the volume's own name back after loading it.
//
// A self-viewing report program is the viewer stub's bytes followed at once
// by the container's bytes. The stub holds its own file size as a 32-bit
// little-endian value at offset 844 (VXRBaseOffsets.h), which is so the
// offset of the container in the program. A container whose name has the
// extension ".exe" (any case) is read at that offset. So is one under another
// name (a program renamed) whose file is an ELF program and whose offset
// leads to the container's signature (u8:4 "QVFS"); any other is read at 0.
//
// Writing a report: name the volume after the document, mode 2, Open,
// SaveIndex with the framed page's file name, write the files through
// entities, Close. Extracting: mode 0, Open, Extract, Close. Executable and
// Launch use the volume's name without opening the volume.
//
// Errors are EAfs through Error; those of the container and of files pass
// through unchanged.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/volumes/VXRBaseOffsets.h"
#include "foundation/volumes/VirtualVolumes.h"

class TVXRVolume : public TVirtualVolume {
  ADV_CLASS(TVXRVolume, TVirtualVolume)

  // Where a self-viewing program holds the container's offset.
  static constexpr int64_t kBaseOffsetPosition = kVXRBaseOffsetPosition;

  // Page size 512; WriteThrough off, so the directory is written once, when
  // the volume closes.
  TVXRVolume();
  static TRef<TVXRVolume> CreateNamed(const std::string& path);

  // The start page's file name.
  const std::string& Index() const { return index_; }
  void SetIndex(const std::string& index) { index_ = index; }
  uint32_t BaseOffset() const { return base_offset_; }
  int64_t GetBaseOffset() const override { return base_offset_; }

  // The first open reads the base offset (see above), then opens the
  // container and loads ".index" (LoadIndex). A failure leaves it closed.
  void Open() override;

  // Writes every file of the container except ".index" into `folder` (made
  // when missing), in sub-folders as the names say. Names are kept inside the
  // folder: an absolute name, a drive name or one with a ".." part is refused
  // ("The entry '%s' would be written outside the target folder."), and no
  // symbolic link below the folder is followed. Files written before a
  // failure stay. `step`, when set, is told after each file how many of how
  // many are written; answering false ends the extraction there (the files
  // written stay).
  using TExtractStep = std::function<bool(int32_t written, int32_t total)>;
  virtual void Extract(const std::string& folder, const TExtractStep& step = {});
  // Writes a self-viewing report program to `target`: the viewer stub, then
  // the container file. The new file gets the stub's permission bits and
  // replaces `target` only when whole; a failure leaves no new file.
  virtual void Executable(const std::string& target);
  // Shows the report through the viewer library's Launch; a library without
  // that export has the container opened by the desktop instead.
  virtual void Launch();

  // The start page from ".index" (Index is set); empty, Index unchanged, when
  // there is none.
  std::string LoadIndex();
  // Sets Index and writes ".index".
  void SaveIndex(const std::string& name);

  // Name, then "Index".
  void Define(TAdvFiler& filer) override;

 protected:
  ~TVXRVolume() override = default;

 private:
  void ReadBaseOffset();
  void ExtractEntry(const std::string& folder, const std::string& name);
  // The viewer library's path; "Unable to view the document because some
  // components are not correctly installed." when not installed.
  std::string ViewerLibrary();

  std::string index_;
  uint32_t base_offset_ = 0;
};

class TTalladorVolume : public TVXRVolume {
  ADV_CLASS(TTalladorVolume, TVXRVolume)

  static TRef<TTalladorVolume> CreateNamed(const std::string& path);

 protected:
  ~TTalladorVolume() override = default;
};
