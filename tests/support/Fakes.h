#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell/NotifyIcon.h"

namespace tidewatch {

// Stand-ins for what reaches outside the process, recording what the
// program asked for.

struct TMessageBoxCall {
  std::string Text;
  std::string Caption;
  unsigned Flags;
};

// Records message boxes and answers each with `answer`; restores the real
// boxes when it goes.
class TFakeMessageBoxes {
 public:
  explicit TFakeMessageBoxes(int answer = 1);
  ~TFakeMessageBoxes();
  std::vector<TMessageBoxCall> Calls;
  int Answer;
};

// Records what is handed to the desktop and answers with `accept`.
class TFakeShell {
 public:
  explicit TFakeShell(bool accept = true);
  ~TFakeShell();
  std::vector<std::string> Opened;
  bool Accept;
};

// Stands in for the notification area: records each call with its record,
// keeps the icons shown, and has a notification area while `Available`.
// Also records the sounds played.
class TFakeNotificationArea : public TNotifyIconService {
 public:
  TFakeNotificationArea();
  ~TFakeNotificationArea() override;
  bool Notify(win::DWORD message, const NOTIFYICONDATA& data) override;
  bool Available() override { return Present; }

  struct TCall {
    win::DWORD Message;
    NOTIFYICONDATA Data;
  };
  std::vector<TCall> Calls;
  std::vector<NOTIFYICONDATA> Shown;
  std::vector<std::string> Sounds;
  bool Present = true;
};

// Simple MAPI as a recorder: every call is logged as one line, and each kind
// of call answers as scripted. Sending can change the current directory, as
// some mail programs do.
class TFakeMAPI {
 public:
  explicit TFakeMAPI(bool available = true);
  ~TFakeMAPI();
  bool Available;
  unsigned LogonResult = 0;
  unsigned ResolveResult = 0;
  unsigned SendResult = 0;
  std::string SendChangesDirectoryTo;
  // "logon <flags>", "resolve <name> <flags>", "send <flags>".
  std::vector<std::string> Calls;
  struct TSent {
    std::string Subject, Text;
    // "<class>:<address>" in the message's order.
    std::vector<std::string> Recipients;
    std::vector<std::string> Files;
  };
  std::vector<TSent> Sent;
};

// A fresh folder under the system's temporary folder, removed with the object.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  // The folder's path with a trailing "/".
  std::string Path() const { return path_.string() + "/"; }
  std::string operator/(const std::string& name) const { return Path() + name; }

 private:
  std::filesystem::path path_;
};

// A program folder as the program is shipped: db/ with the feeds, the welcome
// page and pictures, an empty news/; ExecutableFolder and the current
// directory point at it while the object lives.
class TProgramFolder : public TTempFolder {
 public:
  TProgramFolder();
  ~TProgramFolder();

 private:
  std::filesystem::path previousDirectory_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// UTF-8 text as GBK bytes, for fixtures that must look like real files.
std::string Gbk(const std::string& utf8);

}  // namespace tidewatch
