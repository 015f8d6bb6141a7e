#pragma once

// TStreamLoader: the loader of inputs read as byte streams. Its constructor
// (a descendant's) registers the format classes in detection order; for each
// input name it recognises one format from the input's head, keeps it in its
// format table and hands it out prepared with the loader's settings.
//
// Stored form (tagged filer), in order: "Timezone" string (TLoader),
// "Hash" object (TFormatHash, input names only), "Default" string (the
// display name of the format used without testing; empty for none).
// Descendants append their own keys after these.
//
// One import at a time: the head being recognised is held by the loader.

#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/FormatHashes.h"
#include "model/loaders/Loaders.h"

class TStreamInput;

class TStreamLoader : public TLoader {
  ADV_CLASS(TStreamLoader, TLoader)

  // The most bytes read for recognition; the last byte of a read of more than
  // one byte is dropped, so a head holds at most kHeadSize - 2 bytes.
  static constexpr int32_t kHeadSize = 1024;

  TStreamLoader();

  TFormatHash& Hash() const { return *hash_; }
  TStreamFormatClasses& FormatClasses() const { return *format_classes_; }
  // The display name of the format class used without testing a head.
  const std::string& DefaultFormat() const { return default_format_; }
  void SetDefaultFormat(std::string_view name) { default_format_.assign(name); }

  // Base, then the table forgotten: every input is recognised again.
  void Reset() override;
  // TStreamInput or a descendant, by class name.
  bool Accepts(const TAdvClassInfo& input_class) const override;
  // The input's format, recognised on first use and kept per input name,
  // with the input set and the loader's settings applied anew; none for an
  // input that is not a stream input, or when no format fits (asked again
  // next time). Raises ELoader when no format class is registered.
  TFormat* FormatFor(TInput& input) override;

  // A new format for the input from its head, or none for a blank head or
  // when no class answers. Raises ELoader "No formats are registered with
  // this loader." (method "Format").
  virtual TRef<TStreamFormat> DetectFormat(TStreamInput& input);
  // The input's head as the line reader decodes it (UTF-8; UTF-16 with or
  // without a mark and Windows-1252 converted, a UTF-8 mark dropped, line
  // ends kept), from at most kHeadSize - 1 bytes at the stream's position,
  // which is restored. Valid until the next ReadHead.
  virtual std::string_view ReadHead(TStreamInput& input);
  // Appends the class to the detection order and registers it with the class
  // factory under its class name. Raises ELoader for a class that is not a
  // stream format.
  virtual void RegisterFormat(const TFormatClass& format_class);
  template <class T>
  void RegisterFormat() {
    RegisterFormat(FormatClassOf<T>());
  }

  // Base, then the table's input names and the default format name.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TStreamLoader() override;

 private:
  // The class to make for a non-blank head, or none: the first class that
  // recognises the head with its lines' syslog priorities passed over
  // (`plain_head`), else the first that recognises the head as written.
  TAdvClass ChooseClass(std::string_view head, std::string_view plain_head) const;

  TRef<TFormatHash> hash_;
  TRef<TStreamFormatClasses> format_classes_;
  std::string default_format_;
  std::string head_;  // the decoded head of the last ReadHead
};
