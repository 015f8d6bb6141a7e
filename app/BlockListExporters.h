#pragma once

// Block lists: selected summary items written into a file that a firewall or
// the operating system uses to block them. An exporter is made for a class
// chosen at run time (CreateExporter), then the caller runs Begin, WriteItem
// once per item, End.
//
// Every line ends in CR LF; texts go out as the program holds them (UTF-8),
// with no byte-order mark. The lines are gathered while writing and End saves
// them whole through a temporary file renamed over the target, so an existing
// file is replaced only by a finished list. An exporter freed before End
// leaves the target as it was.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/objects/AdvObjects.h"

class TBlockListExporter : public TAdvObject {
  ADV_CLASS(TBlockListExporter, TAdvObject)

  // A new exporter of `exporter_class` (one of the concrete classes below);
  // raises EAdvanced for a class that is not a concrete exporter.
  static TRef<TBlockListExporter> CreateExporter(const TAdvClassInfo& exporter_class,
                                                 std::string_view list_name,
                                                 std::string_view file_name,
                                                 std::string_view parameter);

  const std::string& ListName() const { return list_name_; }
  const std::string& FileName() const { return file_name_; }
  // The hosts file's target address; empty for the URL sets.
  const std::string& Parameter() const { return parameter_; }
  bool IsOpen() const { return open_; }

  // Starts the list anew and writes its opening lines.
  virtual void Begin();
  // One item; raises "Not open" outside Begin and End.
  virtual void WriteItem(std::string_view item) = 0;
  // Writes the closing lines and saves the file (raising the file's errors).
  // Does nothing when nothing is open, so a second call has no effect.
  virtual void End();

 protected:
  TBlockListExporter() = default;
  ~TBlockListExporter() override = default;

  // Appends a line with `indent` leading blanks and CR LF.
  void WriteLine(std::string_view text, int32_t indent = 0);
  // Raises "Not open" when Begin has not run (or End has).
  void CheckOpen(const char* method) const;

 private:
  std::string list_name_;
  std::string file_name_;
  std::string parameter_;
  std::string text_;
  bool open_ = false;
};

// A URL set in the XML export format of the firewall's configuration; the
// edition and version fill its header.
class TISAURLSetExporter : public TBlockListExporter {
  ADV_CLASS(TISAURLSetExporter, TBlockListExporter)

  virtual std::string GetEdition() const = 0;
  virtual std::string GetVersion() const = 0;

  void Begin() override;
  // The item with "&", "<" and ">" escaped.
  void WriteItem(std::string_view item) override;
  void End() override;

 protected:
  TISAURLSetExporter() = default;
  ~TISAURLSetExporter() override = default;
};

// Menu "&ISA 2004 Standard URL Set...".
class TISAStandardURLSetExporter : public TISAURLSetExporter {
  ADV_CLASS(TISAStandardURLSetExporter, TISAURLSetExporter)
  TISAStandardURLSetExporter() = default;

  std::string GetEdition() const override { return "80"; }
  std::string GetVersion() const override { return "1.10"; }

 protected:
  ~TISAStandardURLSetExporter() override = default;
};

// Menu "&ISA 2006 Standard URL Set...": adds the Build, ExportItemScope and
// DNSName lines.
class TISA06StandardURLSetExporter : public TISAURLSetExporter {
  ADV_CLASS(TISA06StandardURLSetExporter, TISAURLSetExporter)
  TISA06StandardURLSetExporter() = default;

  std::string GetEdition() const override { return "16"; }
  std::string GetVersion() const override { return "5.28"; }

 protected:
  ~TISA06StandardURLSetExporter() override = default;
};

// Menu "ISA 2004/06 &Enterprise URL Set...": adds the DNSName line.
class TISAEnterpriseURLSetExporter : public TISAURLSetExporter {
  ADV_CLASS(TISAEnterpriseURLSetExporter, TISAURLSetExporter)
  TISAEnterpriseURLSetExporter() = default;

  std::string GetEdition() const override { return "32"; }
  std::string GetVersion() const override { return "5.30"; }

 protected:
  ~TISAEnterpriseURLSetExporter() override = default;
};

// Menu "&Hosts file...": maps every item to the parameter's address. Items
// come from logs, so only host names are written (letters, digits, '-' and
// '.', 1 to 253 bytes); the others are skipped and counted. Begin raises
// "Not an IP address: <address>" unless the address parses as an IPv4 or
// IPv6 address, so neither the address nor an item can add a line of its own.
class THostsFileExporter : public TBlockListExporter {
  ADV_CLASS(THostsFileExporter, TBlockListExporter)
  THostsFileExporter() = default;

  // Items skipped since Begin, for the caller's synopsis.
  int32_t Skipped() const { return skipped_; }

  void Begin() override;
  void WriteItem(std::string_view item) override;
  void End() override;

 protected:
  ~THostsFileExporter() override = default;

 private:
  int32_t skipped_ = 0;
};

// Whether a hosts file may carry `item` as a host name.
bool IsBlockableHostName(std::string_view item);
