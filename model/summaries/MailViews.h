#pragma once

// The table views of the e-mail dimensions. TEmailView shows an address's
// messages in both directions; the sender, recipient, subject and domain
// views are the totals view whose Hits column counts "Messages".
//
// Columns of TEmailView (positions are also the measure codes): 2 Received,
// 3 Incoming, 4 Sent, 5 Outgoing, 6 Total (the size), 7 the size cost,
// 8 the percentage column.

#include <cstdint>
#include <string>

#include "model/summaries/Emails.h"
#include "model/summaries/TotalViews.h"

class TEmailView : public TSummaryView {
  ADV_CLASS(TEmailView, TSummaryView)

  TEmailView() = default;

  static constexpr int32_t kReceivedColumn = 2;
  static constexpr int32_t kIncomingColumn = 3;
  static constexpr int32_t kSentColumn = 4;
  static constexpr int32_t kOutgoingColumn = 5;
  static constexpr int32_t kSizeColumn = 6;
  static constexpr int32_t kCostColumn = 7;
  static constexpr int32_t kPercentColumn = 8;

  std::string FormatNumber(int32_t column, double value) override;
  void SetupColumns() override;
  void GetCellText(TSummary& row, int32_t column, std::string& text) override;
  double GetValue(TSummary& row, int32_t column) override;
  TSummaryComparer GetComparer(int32_t column) const override;
  void SetValue(int32_t column, TSummary& item, double value) override;

  // Ascending, ties by CompareKey.
  int32_t CompareReceived(const TSummary& a, const TSummary& b) const;
  int32_t CompareSent(const TSummary& a, const TSummary& b) const;
  int32_t CompareIncoming(const TSummary& a, const TSummary& b) const;
  int32_t CompareOutgoing(const TSummary& a, const TSummary& b) const;
  int32_t CompareSize(const TSummary& a, const TSummary& b) const;

 protected:
  ~TEmailView() override = default;

 private:
  // The cell text of a column for an address (a row or the total).
  std::string TextOf(const TEmail& email, int32_t column) const;
  void AddColumn(int32_t position, std::string_view title, std::string_view footer, bool visible);
};

// The totals view whose Hits column takes the title the dimension table
// gives the bound collection ("Messages" for mail).
class TMessageView : public TTotalView {
  ADV_CLASS(TMessageView, TTotalView)

  TMessageView() = default;

  void SetupColumns() override;

 protected:
  ~TMessageView() override = default;
};

class TSenderView : public TMessageView {
  ADV_CLASS(TSenderView, TMessageView)
 protected:
  ~TSenderView() override = default;
};

class TRecipientView : public TMessageView {
  ADV_CLASS(TRecipientView, TMessageView)
 protected:
  ~TRecipientView() override = default;
};

class TSubjectView : public TMessageView {
  ADV_CLASS(TSubjectView, TMessageView)
 protected:
  ~TSubjectView() override = default;
};

class TSenderDomainView : public TMessageView {
  ADV_CLASS(TSenderDomainView, TMessageView)
 protected:
  ~TSenderDomainView() override = default;
};

class TRecipientDomainView : public TMessageView {
  ADV_CLASS(TRecipientDomainView, TMessageView)
 protected:
  ~TRecipientDomainView() override = default;
};
