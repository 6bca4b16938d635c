#pragma once

#include <string>
#include <vector>

#include "app/Classes.h"
#include "app/SysUtils.h"
#include "platform/mapi/Mapi.h"

namespace tidewatch {

class TEdit;
class TMemo;

// A failure of the mail program, with its MAPI code.
class EMapiError : public Exception {
 public:
  EMapiError(const std::string& message, ULONG code) : Exception(message), ErrorCode(code) {}
  ULONG ErrorCode;
};

// The text of a MAPI failure as the error box shows it.
std::string MapiErrorText(ULONG code);

// A prepared mail handed to the user's own mail program, which shows it in
// its compose window for the user to send or discard.
class TRzSendMessage : public TComponent {
 public:
  explicit TRzSendMessage(TComponent* owner);

  std::vector<std::string> ToRecipients;
  std::vector<std::string> CcRecipients;
  std::vector<std::string> BccRecipients;
  std::string Subject;
  std::vector<std::string> MessageText;
  std::vector<std::string> Attachments;
  std::string ProfileName;
  std::string Password;
  bool Review = true;

  // When set, the edit's text is the subject and the memo's lines the text.
  TEdit* SubjectEdit() const { return subjectEdit_; }
  void SetSubjectEdit(TEdit* edit);
  TMemo* MessageMemo() const { return messageMemo_; }
  void SetMessageMemo(TMemo* memo);

  // The session of the first successful logon, kept for the rest of the run.
  LHANDLE Session() const { return session_; }

  // Hands the mail over and returns once the mail program is done with it. A
  // cancel by the user raises the silent abort; any other failure EMapiError.
  void Send();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Logon();
  ULONG Compose();

  TEdit* subjectEdit_ = nullptr;
  TMemo* messageMemo_ = nullptr;
  LHANDLE session_ = 0;
};

}  // namespace tidewatch
