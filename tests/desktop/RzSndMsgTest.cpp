/*
 * Drives TRzSendMessage::Send against a TFakeMAPI that records each logon, recipient resolve and
 * send as a line of text, then checks those lines and the mail it kept. SendAndSee turns the three
 * ways a send can end into a TOutcome: a normal return, an EAbort that ends it silently, or an
 * EMapiError whose text the caller may collect. The tests cover how recipients, subject, body and
 * attachments are packed, and when a subject edit and a memo replace the properties. They also
 * cover when a session is reused, when the dialog flag is set, and which result codes end in a
 * visible error.
 */
#include "desktop/RzSndMsg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Application.h"
#include "support/Fakes.h"
#include "widgets/Edit.h"

using namespace tidewatch;

namespace {

namespace fs = std::filesystem;

// What a send ends in, seen as the user sees it.
enum TOutcome { Sent, Silent, ErrorShown };

// The text pointer may be null, and only an EMapiError writes through it, so a caller's string is
// untouched on Sent or Silent. Any other exception leaves the helper and fails the test.
TOutcome SendAndSee(TRzSendMessage& mail, std::string* text = nullptr) {
  try {
    mail.Send();
    return Sent;
  } catch (const EAbort&) {
    return Silent;
  } catch (const EMapiError& error) {
    if (text != nullptr) *text = error.what();
    return ErrorShown;
  }
}

// Flags as the recorder prints them: kDialog is what resolve and send carry when the user is shown
// the mail, and kNoDialog is what they carry when not.
const std::string kDialog = std::to_string(MAPI_LOGON_UI | MAPI_DIALOG);
const std::string kNoDialog = std::to_string(MAPI_LOGON_UI);

TEST(RzSendMessage, HandsTheWholeMailOverWithEachListInItsClass) {
  TFakeMAPI mapi;
  TRzSendMessage mail(nullptr);
  mail.ToRecipients = {"a@example.org", "b@example.org"};
  mail.CcRecipients = {"c@example.org"};
  mail.BccRecipients = {"d@example.org"};
  mail.Subject = "主题";
  mail.MessageText = {"第一行", "", "end"};
  mail.Attachments = {"notes.txt"};
  EXPECT_EQ(SendAndSee(mail), Sent);

  // With no ProfileName the logon adds MAPI_USE_DEFAULT. Each recipient is resolved in list order,
  // To then Cc then Bcc, before the single send.
  const std::string logon = std::to_string(MAPI_LOGON_UI | MAPI_ALLOW_OTHERS | MAPI_USE_DEFAULT);
  EXPECT_EQ(mapi.Calls, (std::vector<std::string>{
                            "logon " + logon, "resolve a@example.org " + kDialog,
                            "resolve b@example.org " + kDialog, "resolve c@example.org " + kDialog,
                            "resolve d@example.org " + kDialog, "send " + kDialog}));
  ASSERT_EQ(mapi.Sent.size(), 1u);
  EXPECT_EQ(mapi.Sent[0].Subject, "主题");
  // Every line of MessageText, the empty middle one included, ends with CRLF, so three lines give
  // three pairs.
  EXPECT_EQ(mapi.Sent[0].Text, "第一行\r\n\r\nend\r\n");
  // Each recipient is prefixed with its class (1 for To, 2 for Cc, 3 for Bcc) and the SMTP address
  // type.
  EXPECT_EQ(mapi.Sent[0].Recipients,
            (std::vector<std::string>{"1:SMTP:a@example.org", "1:SMTP:b@example.org",
                                      "2:SMTP:c@example.org", "3:SMTP:d@example.org"}));
  // A relative attachment name is made absolute against the current directory at the time of the
  // send.
  EXPECT_EQ(mapi.Sent[0].Files,
            std::vector<std::string>{(fs::current_path() / "notes.txt").string()});
}

TEST(RzSendMessage, AnEditAndAMemoGiveSubjectAndTextUntilTheyGo) {
  TFakeMAPI mapi;
  TRzSendMessage mail(nullptr);
  mail.Subject = "property";
  mail.MessageText = {"property"};
  auto* edit = new TEdit(nullptr);
  auto* memo = new TMemo(nullptr);
  edit->SetText("from the edit");
  memo->SetLines({"one", "two"});
  mail.SetSubjectEdit(edit);
  mail.SetMessageMemo(memo);
  SendAndSee(mail);
  EXPECT_EQ(mapi.Sent[0].Subject, "from the edit");
  EXPECT_EQ(mapi.Sent[0].Text, "one\r\ntwo\r\n");
  // The memo's lines are copied back into MessageText as well as being sent.
  EXPECT_EQ(mail.MessageText, (std::vector<std::string>{"one", "two"}));

  delete edit;
  delete memo;
  // Deleting the controls clears the composer's pointers to them, so the second send falls back to
  // the Subject property.
  EXPECT_EQ(mail.SubjectEdit(), nullptr);
  EXPECT_EQ(mail.MessageMemo(), nullptr);
  SendAndSee(mail);
  EXPECT_EQ(mapi.Sent[1].Subject, "property");
}

TEST(RzSendMessage, LogsOnOnceAndAgainOnlyAfterAFailedLogon) {
  TFakeMAPI mapi;
  TRzSendMessage mail(nullptr), other(nullptr);
  mail.ProfileName = "work";
  mapi.LogonResult = MAPI_E_LOGIN_FAILURE;
  EXPECT_EQ(SendAndSee(mail), ErrorShown);
  // A failed logon leaves the session at zero, so the next send logs on again. After one logon
  // succeeds, later sends of the same composer reuse its session.
  EXPECT_EQ(mail.Session(), 0u);
  mapi.LogonResult = SUCCESS_SUCCESS;
  SendAndSee(mail);
  SendAndSee(mail);
  SendAndSee(other);  // each composer has its own session
  // A named profile drops MAPI_USE_DEFAULT. The expected calls are two named logons, two sends on
  // one session, and then the other composer's own default logon.
  const std::string named = "logon " + std::to_string(MAPI_LOGON_UI | MAPI_ALLOW_OTHERS);
  const std::string byDefault =
      "logon " + std::to_string(MAPI_LOGON_UI | MAPI_ALLOW_OTHERS | MAPI_USE_DEFAULT);
  EXPECT_EQ(mapi.Calls,
            (std::vector<std::string>{named, named, "send " + kDialog, "send " + kDialog, byDefault,
                                      "send " + kDialog}));
}

TEST(RzSendMessage, ReviewAndAnEmptyToListDecideWhetherTheComposerOpens) {
  TFakeMAPI mapi;
  TRzSendMessage mail(nullptr);
  mail.Review = false;
  mail.CcRecipients = {"c@example.org"};
  SendAndSee(mail);  // no main recipient: the user must give one
  mail.ToRecipients = {"a@example.org"};
  SendAndSee(mail);
  // Calls[0] is the logon, whose flags are not checked here. With Review off, the first send still
  // asks for the dialog because there is no To recipient. Once there is one, resolve and send both
  // drop MAPI_DIALOG.
  EXPECT_EQ(mapi.Calls,
            (std::vector<std::string>{mapi.Calls[0], "resolve c@example.org " + kNoDialog,
                                      "send " + kDialog, "resolve a@example.org " + kNoDialog,
                                      "resolve c@example.org " + kNoDialog, "send " + kNoDialog}));
}

TEST(RzSendMessage, FailuresAreSilentOnlyForACancelAndLeaveDirectoryAndCursorAsTheyWere) {
  // Codes 7 and 99 have no wording of their own, so they get the unknown-error text with their
  // number.
  struct Case {
    bool available;
    unsigned resolve, send;
    TOutcome outcome;
    std::string text;
  } cases[] = {
      {false, 0, 0, Silent, ""},
      {true, 0, MAPI_USER_ABORT, Silent, ""},
      {true, 0, MAPI_E_FAILURE, ErrorShown, "MAPI: General Failure. ErrorCode = 2"},
      {true, MAPI_E_UNKNOWN_RECIPIENT, 0, ErrorShown, "MAPI: Unknown Recipient. ErrorCode = 14"},
      {true, 0, 7, ErrorShown, "MAPI: Unknown Error. ErrorCode = 7"},
      {true, 0, 99, ErrorShown, "MAPI: Unknown Error. ErrorCode = 99"},
      {true, 0, 0, Sent, ""},
  };
  TTempFolder elsewhere;
  const fs::path before = fs::current_path();
  // Each case gets its own TFakeMAPI, whose send moves the current directory elsewhere. Whatever
  // the outcome, the composer must put the directory back and reset the cursor.
  for (const Case& c : cases) {
    TFakeMAPI mapi(c.available);
    mapi.ResolveResult = c.resolve;
    mapi.SendResult = c.send;
    mapi.SendChangesDirectoryTo = elsewhere.Path();
    TRzSendMessage mail(nullptr);
    mail.ToRecipients = {"a@example.org"};
    std::string text;
    EXPECT_EQ(SendAndSee(mail, &text), c.outcome) << c.send;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(fs::current_path(), before) << c.send;
    EXPECT_EQ(Application->Cursor(), crDefault);
    EXPECT_EQ(mapi.Calls.empty(), !c.available);
    // The recorder keeps the mail even when the send returns an error. Only a missing MAPI or a
    // failed resolve leaves Sent empty.
    EXPECT_EQ(mapi.Sent.empty(), !c.available || c.resolve != 0);
  }
}

TEST(RzSendMessage, TheErrorBoxEndsCodeTwoWithAFullStop) {
  TFakeMessageBoxes boxes;
  try {
    // The error's own text ends without a full stop; the one in the box is added when the
    // application handler shows it.
    throw EMapiError(MapiErrorText(MAPI_E_FAILURE), MAPI_E_FAILURE);
  } catch (...) {
    Application->HandleException(nullptr);
  }
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, "MAPI: General Failure. ErrorCode = 2.");
}

TEST(SimpleMAPI, TheComposersExitStatusBecomesAMapiResult) {
  // Exit statuses 2 and 5 map to attachment results, and every other nonzero status tested maps to
  // a general failure.
  EXPECT_EQ(MapiResultOfExitStatus(0), SUCCESS_SUCCESS);
  EXPECT_EQ(MapiResultOfExitStatus(1), MAPI_E_FAILURE);
  EXPECT_EQ(MapiResultOfExitStatus(2), MAPI_E_ATTACHMENT_NOT_FOUND);
  EXPECT_EQ(MapiResultOfExitStatus(3), MAPI_E_FAILURE);
  EXPECT_EQ(MapiResultOfExitStatus(4), MAPI_E_FAILURE);
  EXPECT_EQ(MapiResultOfExitStatus(5), MAPI_E_ATTACHMENT_OPEN_FAILURE);
}

}  // namespace
