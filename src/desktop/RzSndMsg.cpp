/*
 * Hands a mail to the user's mail program through the Simple MAPI calls and turns their codes into
 * exceptions. Send is the single entry: it saves the current directory and sets the hourglass,
 * then logs on if no session exists yet. Compose then builds the message from the component's
 * fields or the linked edit and memo, resolves each recipient and calls MAPISendMail. Compose
 * returns raw codes and Send passes them to Check, so a failure surfaces as Abort or EMapiError.
 * The guard object's destructor has already restored the directory and cursor by the time the
 * caller sees it.
 */
#include "desktop/RzSndMsg.h"

#include <filesystem>

#include "app/Application.h"
#include "widgets/Edit.h"

namespace tidewatch {

namespace {

// Raises the failure that `code` stands for; a success raises nothing.
void Check(ULONG code) {
  // A user cancel goes to Abort, which Send's declaration names the silent abort; every other
  // non-success code is thrown with its text and number.
  if (code == SUCCESS_SUCCESS) return;
  if (code == MAPI_USER_ABORT) Abort();
  throw EMapiError(MapiErrorText(code), code);
}

std::string FullPath(const std::string& path) {
  std::error_code error;
  // The non-throwing overload: when the path cannot be made absolute, the path is kept as given
  // instead of failing the send.
  const auto full = std::filesystem::absolute(path, error);
  return error ? path : full.string();
}

}  // namespace

std::string MapiErrorText(ULONG code) {
  static const char* const texts[] = {"User Abort",
                                      "General Failure",
                                      "Login Failure",
                                      "Disk Full",
                                      "Insufficient Memory",
                                      "Access Denied",
                                      "Unknown Error",
                                      "Too Many Sessions",
                                      "Too Many Files",
                                      "Too Many Recipients",
                                      "Attachment Not Found",
                                      "Attachment Open Failure",
                                      "Attachment Write Failure",
                                      "Unknown Recipient",
                                      "Bad Recipient Type",
                                      "No Messages",
                                      "Invalid Message",
                                      "Text Too Large",
                                      "Invalid Session",
                                      "Type Not Supported",
                                      "Ambiguous Recipient",
                                      "Message In Use",
                                      "Network Failure",
                                      "Invalid Edit Fields",
                                      "Invalid Recipients",
                                      "Feature Not Supported"};
  // Codes index the table from 1: code 2 gives "MAPI: General Failure. ErrorCode = 2". Code 0 and
  // codes past the last entry read "Unknown Error".
  const char* text = code >= 1 && code <= std::size(texts) ? texts[code - 1] : "Unknown Error";
  return "MAPI: " + std::string(text) + ". ErrorCode = " + std::to_string(code);
}

TRzSendMessage::TRzSendMessage(TComponent* owner) : TComponent(owner) {}

void TRzSendMessage::SetSubjectEdit(TEdit* edit) {
  // The old edit's free notification is dropped first, so it no longer reports to this component.
  // The new one is registered so Notification can clear the pointer when that edit is destroyed.
  if (subjectEdit_ != nullptr) RemoveFreeNotification(subjectEdit_);
  subjectEdit_ = edit;
  FreeNotification(edit);
}

void TRzSendMessage::SetMessageMemo(TMemo* memo) {
  if (messageMemo_ != nullptr) RemoveFreeNotification(messageMemo_);
  messageMemo_ = memo;
  FreeNotification(memo);
}

void TRzSendMessage::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only removals matter: a freed edit or memo is forgotten, and Compose then falls back to
  // Subject or MessageText.
  if (operation != opRemove) return;
  if (component == subjectEdit_) subjectEdit_ = nullptr;
  if (component == messageMemo_) messageMemo_ = nullptr;
}

void TRzSendMessage::Send() {
  // A mail program may change the current directory, and paths are built on
  // it; the hourglass shows while the mail program has the mail.
  Application->SetCursor(crHourGlass);
  std::error_code error;
  // A failure here leaves the path empty; the guard then skips restoring the directory but still
  // resets the cursor.
  const auto directory = std::filesystem::current_path(error);
  // The guard's destructor runs on every way out of Send, including an exception from Logon or
  // Check.
  struct TRestore {
    const std::filesystem::path& directory;
    ~TRestore() {
      std::error_code ignored;
      if (!directory.empty()) std::filesystem::current_path(directory, ignored);
      Application->SetCursor(crDefault);
    }
  } restore{directory};
  // The session from the first logon is reused for every later send and is never logged off here.
  if (session_ == 0) Logon();
  Check(Compose());
}

void TRzSendMessage::Logon() {
  ULONG flags = MAPI_LOGON_UI | MAPI_ALLOW_OTHERS;
  // With no profile name, MAPI_USE_DEFAULT makes the mail program use its default profile.
  if (ProfileName.empty()) flags |= MAPI_USE_DEFAULT;
  LHANDLE session = 0;
  Check(MAPILogon(nullptr, ProfileName, Password, flags, session));
  // Assigned only after Check accepts the code, so a failed logon leaves session_ at 0 and the
  // next Send tries again.
  session_ = session;
}

ULONG TRzSendMessage::Compose() {
  MapiMessage message;
  // The memo's lines replace MessageText itself, so they remain in the field after the send.
  if (messageMemo_ != nullptr) MessageText = messageMemo_->Lines();
  for (const auto& line : MessageText) message.lpszNoteText += line + "\r\n";
  message.lpszSubject = subjectEdit_ != nullptr ? subjectEdit_->Text() : Subject;

  std::vector<MapiRecipDesc*> resolved;
  const auto freeResolved = [&resolved] {
    for (MapiRecipDesc* recip : resolved) MAPIFreeBuffer(recip);
  };
  // With Review set, resolution may show a dialog so the user can settle a name that does not
  // resolve by itself.
  const ULONG resolveFlags = Review ? MAPI_LOGON_UI | MAPI_DIALOG : MAPI_LOGON_UI;
  const std::pair<const std::vector<std::string>*, ULONG> lists[] = {
      {&ToRecipients, MAPI_TO}, {&CcRecipients, MAPI_CC}, {&BccRecipients, MAPI_BCC}};
  for (const auto& [names, recipClass] : lists) {
    for (const auto& name : *names) {
      MapiRecipDesc* recip = nullptr;
      const ULONG result = MAPIResolveName(session_, nullptr, name, resolveFlags, recip);
      if (result != SUCCESS_SUCCESS) {
        // Resolution stops at the first failing name: the buffers already resolved are freed and
        // the code goes back to Send, which raises it. No mail is sent.
        freeResolved();
        return result;
      }
      resolved.push_back(recip);
      // The message gets its own copy of the descriptor, and its class is then set from the list
      // the name came from. The resolved buffer itself is freed only after MAPISendMail.
      message.lpRecips.push_back(*recip);
      message.lpRecips.back().ulRecipClass = recipClass;
    }
  }
  for (const auto& path : Attachments) {
    MapiFileDesc file;
    // -1 gives the attachment no place in the note text.
    file.nPosition = -1;
    file.lpszPathName = FullPath(path);
    message.lpFiles.push_back(file);
  }
  // The compose window is shown when Review is set or when there is no To recipient, so the user
  // can add one before sending.
  const ULONG sendFlags =
      Review || ToRecipients.empty() ? MAPI_LOGON_UI | MAPI_DIALOG : MAPI_LOGON_UI;
  const ULONG result = MAPISendMail(session_, Application->Handle(), message, sendFlags);
  freeResolved();
  return result;
}

}  // namespace tidewatch
