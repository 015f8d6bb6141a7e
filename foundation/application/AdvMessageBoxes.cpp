/*
 * Turns the program's notices and questions into calls on the installed user-interface services.
 * The helpers choose the kind and buttons and all go through MessageBox, so that is the single
 * point where a box leaves this code. Two small functions also append texts to a string list.
 */
#include "foundation/application/AdvMessageBoxes.h"

#include "foundation/collections/AdvStringLists.h"
#include "foundation/objects/AdvExceptions.h"

TModalResult MessageBox(const std::string& message, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int32_t help_context) {
  return UiServices().MessageBox(message, kind, buttons, help_context);
}

void ShowInformation(const std::string& message, int32_t help_context) {
  MessageBox(message, TMsgDlgType::Information, {TMsgDlgBtn::OK}, help_context);
}

// Any answer other than Yes counts as false. A caller that has to tell No from Cancel needs
// ConfirmCancel.
bool Confirm(const std::string& message, int32_t help_context) {
  return MessageBox(message, TMsgDlgType::Confirmation, {TMsgDlgBtn::Yes, TMsgDlgBtn::No},
                    help_context) == TModalResult::Yes;
}

TModalResult ConfirmCancel(const std::string& message, int32_t help_context) {
  return MessageBox(message, TMsgDlgType::Confirmation,
                    {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}, help_context);
}

void ShowException(const std::exception& error) { ShowInformation(ExceptionReason(error), 0); }

void AddStringArray(TAdvStrings& list, std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) list.Add(text);
}

void AddStringArray(TAdvStrings& list, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) list.Add(text);
}
