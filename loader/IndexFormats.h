#pragma once

// TIndexFormat: a field format described by its separator and one table that
// maps each of 22 hit attributes to the field that holds it, so a vendor
// format (or the user's own) is a table and little else.
//
// Stored form (tagged filer), after the text format's "Date Format": the 22
// field indices as integers, each under its attribute's name, in attribute
// order ("Date", "Time", ... "HTTPMethod"; IndexAttributeName).

#include <array>
#include <cstdint>
#include <string_view>

#include "loader/FieldFormats.h"

// The attributes in table order; the order is the index everywhere and is
// stored (loaders keep the table as 22 integers in this order).
enum class TIndexAttribute : int32_t {
  Date,
  Time,
  User,
  UserIP,
  UserPort,
  Site,
  SiteIP,
  SitePort,
  Resource,
  Query,
  SourceSize,
  DestinationSize,
  Duration,
  Status,
  Cached,
  Protocol,
  Action,
  Profile,
  Agent,
  Referer,
  StatusCode,
  HTTPMethod,
};

inline constexpr int kIndexAttributeCount = 22;

// One field index per attribute: 0 to 100, or -1 for unmapped.
using TIndexTable = std::array<int32_t, kIndexAttributeCount>;

// A table of 22 unmapped attributes.
constexpr TIndexTable UnmappedIndices() {
  TIndexTable table{};
  table.fill(-1);
  return table;
}

// The attribute's name ("Date", "User IP", "SourceSize", ...), which is also
// its stored key and the base header name of W3C-style logs.
std::string_view IndexAttributeName(TIndexAttribute attribute);
std::string_view IndexAttributeName(int32_t attribute);

class TIndexFormat : public TFieldFormat {
  ADV_CLASS(TIndexFormat, TFieldFormat)

  // Copies the table.
  void Assign(const TAdvObject* source) override;
  // After "Date Format", the 22 indices under the attribute names.
  void Define(TAdvFiler& filer) override;

  // TFieldFormat's Open, then ComputeHighestIndex; the line fill is chosen
  // (FillsFromTable) for the lines until Close.
  void Open() override;
  // After the split and IsValid, a format that fills from its table
  // (FillsFromTable) writes the hit straight from the mapped fields, with the
  // very results of TFieldFormat's ParseLine through this class's getters;
  // any other format goes through its getters.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Whether the hit may be filled from the table in one call: true only for
  // a class that overrides none of the getters, conversions and steps
  // TFieldFormat's ParseLine calls (Split, IsValid, GetAddresses and the
  // details, GetSizes, AcceptProtocol, IsPresent, StatusFromCode,
  // ProtocolFromText, ParseIntDef, ParseIP) beyond this class's own. False
  // here; a subclass that is only a table says so.
  virtual bool FillsFromTable() const;
  // The steps of the fill that a format filling from its table takes
  // through its own overrides (a vendor's GetProtocol, GetSiteDetails, ...):
  // the fill calls them in their place and fills every other step from the
  // table. A class whose overrides of GetSite, GetSitePort, GetSiteIP,
  // GetResource or GetQuery feed its site names kFillSiteDetails (and
  // kFillProtocol when the protocol reads the port); of GetUser, GetUserIP
  // or GetUserPort, kFillUserDetails. None here.
  enum TFillStep : uint32_t {
    kFillValidity = 1u << 0,     // IsValid
    kFillProtocol = 1u << 1,     // GetProtocol
    kFillSiteDetails = 1u << 2,  // GetSiteDetails
    kFillUserDetails = 1u << 3,  // GetUserDetails
    kFillStatus = 1u << 4,       // GetStatus
    kFillStatusCode = 1u << 5,   // GetStatusCode
  };
  virtual uint32_t OwnFillSteps() const;
  // False, with a loader warning, when no attribute is mapped or the line
  // has no field at the highest index.
  bool IsValid() override;

  // The Date field.
  std::string_view DateText() override;

  // Highest index := the largest index, -1 when none is mapped.
  virtual void ComputeHighestIndex();
  // The last field of the current line (searched from the end) equal to
  // `text` in any case, -1 when none; the highest index rises to it.
  virtual int32_t IndexOfFieldText(std::string_view text);
  // Every attribute unmapped.
  virtual void ClearIndices();

  // The field of the attribute on the current line: the empty-value marker
  // when unmapped, empty when the line has no such field.
  std::string_view GetField(TIndexAttribute attribute) const {
    return Field(indices_[static_cast<int32_t>(attribute)]);
  }
  // Writes the attribute's field for the current line (nothing when unmapped).
  void SetField(TIndexAttribute attribute, std::string_view text);
  using TFieldFormat::SetField;
  int32_t GetIndex(TIndexAttribute attribute) const {
    return indices_[static_cast<int32_t>(attribute)];
  }
  // Sets one index; the highest index follows at the next Open or
  // ComputeHighestIndex.
  void SetIndex(TIndexAttribute attribute, int32_t index) {
    indices_[static_cast<int32_t>(attribute)] = index;
  }
  const TIndexTable& Indices() const { return indices_; }
  int32_t HighestIndex() const { return highest_index_; }

  // The getters read the mapped fields (see IndexAttributeName's table):
  // dates and times by ParseDate and ParseTime, addresses by ParseIP,
  // numbers by ParseIntDef(text, 0).
  TDateTime GetDate() override;
  TDateTime GetTime() override;
  int GetStatus() override;
  // The Protocol field's kind; when Unknown, the Resource field's (a URL's
  // scheme); when still Unknown, that of the site port.
  int GetProtocol() override;
  // An anonymous user name ("anonymous", "anonym", ... in any case) reads as
  // the empty-value marker, so the hit takes the address instead.
  std::string_view GetUser() override;
  uint32_t GetUserIP() override;
  int GetUserPort() override;
  std::string_view GetSite() override;
  uint32_t GetSiteIP() override;
  int GetSitePort() override;
  // The User IP and Site IP fields.
  std::string_view GetUserIPText() override;
  std::string_view GetSiteIPText() override;
  std::string_view GetResource() override;
  std::string_view GetQuery() override;
  // Empty when unmapped.
  std::string_view GetProfile() override;
  std::string_view GetAgent() override;
  std::string_view GetReferer() override;
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  uint32_t GetDuration() override;
  // 0 for a text that is no number; a failing conversion warns
  // "Invalid status code (...)" and gives 0.
  int GetStatusCode() override;
  // "<Unspecified>" for an empty field or the empty-value marker itself.
  std::string_view GetHTTPMethod() override;

 protected:
  ~TIndexFormat() override = default;

  // Replaces the whole table (the highest index is not recomputed).
  void SetIndices(const TIndexTable& indices) { indices_ = indices; }

 private:
  uint32_t NumberOf(TIndexAttribute attribute);
  // TFieldFormat::ParseLine's fill after IsValid, every step this class's
  // own, called without dispatch.
  bool FillFromTable(THit& hit);

  TIndexTable indices_ = UnmappedIndices();
  int32_t highest_index_ = -1;
  // FillsFromTable and OwnFillSteps, as found at Open.
  bool fills_from_table_ = false;
  uint32_t own_steps_ = 0;
};
