/*
 * Test doubles that plug into the program's process-wide hooks. Each constructor installs a
 * handler or service, and each destructor clears it again, so a fake covers exactly its own
 * lifetime. The hooks are message boxes, shell opening, the notification area and sounds, and
 * Simple MAPI. Requests are appended to public vectors in call order, and public fields set the
 * answers. TTempFolder makes a unique folder and deletes it with its contents; TProgramFolder
 * fills one with the db data and points the executable folder and current directory at it.
 */
#include "support/Fakes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/mapi/Mapi.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/Sound.h"
#include "platform/win/MessageBox.h"

namespace tidewatch {

using namespace win;

TFakeMessageBoxes::TFakeMessageBoxes(int answer) : Answer(answer) {
  // The lambda holds this and reads Answer at each call, so a test may change Answer between
  // boxes; the destructor must clear the handler before this goes away.
  SetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned flags) {
    Calls.push_back({text, caption, flags});
    return Answer;
  });
}

TFakeMessageBoxes::~TFakeMessageBoxes() {
  SetMessageBoxHandler({});
}

TFakeShell::TFakeShell(bool accept) : Accept(accept) {
  SetShellOpenHandler([this](const std::string& target) {
    Opened.push_back(target);
    return Accept;
  });
}

TFakeShell::~TFakeShell() {
  SetShellOpenHandler({});
}

TFakeNotificationArea::TFakeNotificationArea() {
  SetNotifyIconService(this);
  // Only the sound alias is recorded; the flags argument is dropped.
  SetPlaySoundHandler([this](const std::string& alias, DWORD) { Sounds.push_back(alias); });
}

TFakeNotificationArea::~TFakeNotificationArea() {
  SetNotifyIconService(nullptr);
  SetPlaySoundHandler({});
}

// Every call is logged first, including ones that then fail. An icon is identified by its window
// and id pair: NIM_ADD fails on a pair already shown, NIM_MODIFY fails on an unknown pair, and any
// other message removes a shown pair or fails when none matches.
bool TFakeNotificationArea::Notify(DWORD message, const NOTIFYICONDATA& data) {
  Calls.push_back({message, data});
  auto same = [&data](const NOTIFYICONDATA& icon) {
    return icon.hWnd == data.hWnd && icon.uID == data.uID;
  };
  auto found = std::find_if(Shown.begin(), Shown.end(), same);
  switch (message) {
    case NIM_ADD:
      if (found != Shown.end()) return false;
      Shown.push_back(data);
      return true;
    case NIM_MODIFY:
      if (found == Shown.end()) return false;
      *found = data;
      return true;
    default:
      if (found == Shown.end()) return false;
      Shown.erase(found);
      return true;
  }
}

namespace {
class TRecordingMAPI : public TSimpleMAPI {
 public:
  explicit TRecordingMAPI(TFakeMAPI& fake) : fake_(fake) {}
  bool Available() override { return fake_.Available; }
  ULONG Logon(const std::string&, const std::string&, ULONG flags, LHANDLE& session) override {
    fake_.Calls.push_back("logon " + std::to_string(flags));
    // The session is written only on success, with the fixed value 7; after a failure the caller's
    // variable is left as it was.
    if (fake_.LogonResult == SUCCESS_SUCCESS) session = 7;
    return fake_.LogonResult;
  }
  ULONG ResolveName(LHANDLE, const std::string& name, ULONG flags, MapiRecipDesc& recip) override {
    fake_.Calls.push_back("resolve " + name + " " + std::to_string(flags));
    // The recipient is filled in even when ResolveResult reports a failure.
    recip.lpszName = name;
    recip.lpszAddress = "SMTP:" + name;
    return fake_.ResolveResult;
  }
  ULONG SendMail(LHANDLE, const MapiMessage& message, ULONG flags) override {
    fake_.Calls.push_back("send " + std::to_string(flags));
    TFakeMAPI::TSent sent{message.lpszSubject, message.lpszNoteText, {}, {}};
    for (const auto& recip : message.lpRecips) {
      // For example, class 1 with address SMTP:a is recorded as "1:SMTP:a".
      sent.Recipients.push_back(std::to_string(recip.ulRecipClass) + ":" + recip.lpszAddress);
    }
    for (const auto& file : message.lpFiles) sent.Files.push_back(file.lpszPathName);
    fake_.Sent.push_back(sent);
    // The directory moves only after the message is recorded, so a test can see whether the
    // program still finds its files afterwards.
    if (!fake_.SendChangesDirectoryTo.empty()) {
      std::filesystem::current_path(fake_.SendChangesDirectoryTo);
    }
    return fake_.SendResult;
  }

 private:
  TFakeMAPI& fake_;
};
}  // namespace

TFakeMAPI::TFakeMAPI(bool available) : Available(available) {
  // The recorder keeps a reference to this object, so it must outlive every MAPI call; the
  // destructor removes the recorder.
  SetSimpleMAPI(std::make_unique<TRecordingMAPI>(*this));
}

TFakeMAPI::~TFakeMAPI() {
  SetSimpleMAPI(nullptr);
}

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tidewatch-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in the buffer itself, which is why the writable data() of a
  // std::string is passed.
  path_ = mkdtemp(pattern.data());
}

TTempFolder::~TTempFolder() {
  std::error_code error;
  // A test may take away the folder's permissions, and giving them back to the owner lets
  // remove_all enter. Both calls report through error, so failures are ignored rather than thrown
  // from a destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

// The old directory is saved before the body moves it; the base folder already exists, so Path()
// is valid here.
TProgramFolder::TProgramFolder() : previousDirectory_(std::filesystem::current_path()) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(TIDEWATCH_DATA) / "db", fs::path(Path()) / "db", fs::copy_options::recursive);
  fs::create_directory(fs::path(Path()) / "news");
  SetExecutableFolder(Path());
  fs::current_path(Path());
}

TProgramFolder::~TProgramFolder() {
  // The directory is restored before the base destructor deletes the folder, so the process is
  // never left inside a removed directory.
  std::filesystem::current_path(previousDirectory_);
  SetExecutableFolder("");
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Gbk(const std::string& utf8) {
  return ToAnsi(utf8);
}

}  // namespace tidewatch
