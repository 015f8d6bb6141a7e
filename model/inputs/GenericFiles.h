#pragma once

// A log file of a folder input's volume (a local folder or an FTP folder),
// read as one stream, remembering its modification time and how far it was
// imported. Its name is its full location: the folder input's name followed
// by the file's name.
//
// Stored form, after TStreamInput's: "Modified" real; older files add a
// boolean "Updated", read into Verified.

#include <string>

#include "foundation/volumes/AfsEntities.h"
#include "model/inputs/StreamInputs.h"


ADV_EXCEPTION(EFile, EInput);

class TGenericFile : public TStreamInput {
  ADV_CLASS(TGenericFile, TStreamInput)
  ADV_RAISES(EFile)

  TGenericFile();

  double Modified() const { return modified_; }
  void SetModified(double modified) { modified_ = modified; }
  // Opened with success by a check since the last ForgetVerified; not
  // stored.
  bool Verified() const { return verified_; }
  // The next Verify opens the file again: that it opened before says nothing
  // now.
  void ForgetVerified() override { verified_ = false; }
  // The open file while the input is open; borrowed.
  TAfsFile* Entity() const { return entity_.get(); }

  // True at once when verified since the last ForgetVerified (the search of
  // its folder opened it in the same check); otherwise opens and closes the
  // input.
  // A file that cannot be opened is disabled, the failure one of its issues,
  // and gives false.
  bool Verify() override;
  // Opens the volume and the file (read, shared read-write), takes its time,
  // Checked := now, then the stream input's size and shrink test.
  void Open() override;
  void Close() override;
  // The stream input's, and the issues emptied.
  void Reset() override;
  void Commit() override;
  double GetModified() const override { return modified_; }
  // Relative to the parent folder input's name, credentials never shown.
  void GetLocation(std::string& text) const override;
  void GetKind(std::string& text) const override { text = "File"; }
  // The open file's stream.
  TAdvAccessStream* GetStream() override;

  // The parent folder input's volume; without one "Invalid volume assigned
  // to parent." (method "Volume"). Borrowed.
  virtual TAfsVolume* GetVolume() const;
  // The part of the name after its last "/".
  virtual std::string GetFileName() const;
  // Opens the volume, nested within the parent folder input's own opening
  // when there is one; CloseVolume gives that opening back.
  virtual TAfsVolume* OpenVolume();
  virtual void CloseVolume(TAfsVolume& volume);

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TGenericFile() override;

 private:
  double modified_ = 0;
  bool verified_ = false;
  TRef<TAfsFile> entity_;
  // The volume this input opened, closed again by Close.
  TRef<TAfsVolume> opened_volume_;
};

class TGenericFiles : public TStreamInputs {
  ADV_CLASS(TGenericFiles, TStreamInputs)
};
