/*
 * Serves the Simple MAPI calls through one process-wide provider, by default one that starts
 * `xdg-email`. Each public call goes through Loaded(), which creates the desktop provider under
 * the provider's mutex when none is set and remembers whether it is available. When it is not, the
 * call answers MAPI_USER_ABORT. SetSimpleMAPI swaps the provider and clears that remembered
 * answer. The desktop provider looks for an executable composer on PATH and hands out rising
 * session numbers. It takes any printable name as its own address, builds the composer's argument
 * list from the message, then waits for it and maps its exit status.
 */
#include "platform/mapi/Mapi.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

// posix_spawnp takes the environment explicitly; passing the process's own gives the composer the
// caller's environment.
extern char** environ;

namespace tidewatch {

using namespace win;

namespace {

const char* const kComposer = "xdg-email";

// Splits PATH at ':'; an empty element stands for the current folder. With PATH "/usr/bin:" it
// checks "/usr/bin/xdg-email", then "./xdg-email". A match must be a regular file the process may
// execute.
bool FoundOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string folders = path;
  // `<=` lets a trailing ':' produce its empty element: at start == size the find fails and the
  // folder becomes ".".
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + program;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// The composer is started with the mail's parts as separate arguments, never
// through a shell, and waited for: with it the user has the mail in hand.
class TDesktopMAPI : public TSimpleMAPI {
 public:
  bool Available() override { return FoundOnPath(kComposer); }

  ULONG Logon(const std::string&, const std::string&, ULONG, LHANDLE& session) override {
    // The desktop's composer needs no session; each logon still has its own.
    session = ++lastSession_;
    return SUCCESS_SUCCESS;
  }

  ULONG ResolveName(LHANDLE session, const std::string& name, ULONG,
                    MapiRecipDesc& recip) override {
    if (session == 0) return MAPI_E_INVALID_SESSION;
    // A blank name or one with control characters is refused. Any other name is taken as its own
    // address without a lookup.
    if (name.find_first_not_of(" \t") == std::string::npos) return MAPI_E_UNKNOWN_RECIPIENT;
    for (unsigned char c : name) {
      if (c < 0x20 || c == 0x7F) return MAPI_E_UNKNOWN_RECIPIENT;
    }
    recip.lpszName = name;
    recip.lpszAddress = name;
    return SUCCESS_SUCCESS;
  }

  ULONG SendMail(LHANDLE, const MapiMessage& message, ULONG) override {
    // The desktop's composer always opens its window; the mail never goes
    // out unseen, whatever the flags ask.
    std::vector<std::string> args{kComposer};
    std::vector<std::string> to;
    for (const auto& recip : message.lpRecips) {
      // A recipient with no address is sent to its display name.
      const std::string& address = recip.lpszAddress.empty() ? recip.lpszName : recip.lpszAddress;
      if (recip.ulRecipClass == MAPI_CC) {
        args.insert(args.end(), {"--cc", address});
      } else if (recip.ulRecipClass == MAPI_BCC) {
        args.insert(args.end(), {"--bcc", address});
      } else {
        // MAPI_TO and any class other than CC and BCC count as main recipients.
        to.push_back(address);
      }
    }
    if (!message.lpszSubject.empty()) args.insert(args.end(), {"--subject", message.lpszSubject});
    if (!message.lpszNoteText.empty()) args.insert(args.end(), {"--body", message.lpszNoteText});
    for (const auto& file : message.lpFiles)
      args.insert(args.end(), {"--attach", file.lpszPathName});
    // Main recipients go last, as positional arguments after every option.
    args.insert(args.end(), to.begin(), to.end());

    std::vector<char*> argv;
    // argv points into the strings of `args`, which must stay unchanged until the spawn;
    // posix_spawnp needs the terminating null.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, kComposer, nullptr, nullptr, argv.data(), environ) != 0) {
      return MAPI_E_FAILURE;
    }
    int status = 0;
    // A signal interrupting the wait is retried, so it is not mistaken for a failed send.
    while (::waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return MAPI_E_FAILURE;
    }
    // A composer killed by a signal counts as failure; a normal exit is mapped by its status.
    return WIFEXITED(status) ? MapiResultOfExitStatus(WEXITSTATUS(status)) : MAPI_E_FAILURE;
  }

 private:
  LHANDLE lastSession_ = 0;
};

struct TProvider {
  std::mutex mutex;
  std::unique_ptr<TSimpleMAPI> mapi;
  // -1 means not yet judged, 0 unavailable, 1 available.
  int available = -1;  // not judged yet
};

TProvider& Provider() {
  // Allocated once and never deleted, so it is never destroyed at exit.
  static auto* provider = new TProvider;
  return *provider;
}

// The provider when Simple MAPI is available, judged on the first call.
TSimpleMAPI* Loaded() {
  TProvider& provider = Provider();
  std::lock_guard lock(provider.mutex);
  if (!provider.mapi) provider.mapi = MakeDesktopMAPI();
  // Checked only while unjudged; after that it changes only through SetSimpleMAPI.
  if (provider.available < 0) provider.available = provider.mapi->Available() ? 1 : 0;
  return provider.available == 1 ? provider.mapi.get() : nullptr;
}

}  // namespace

std::unique_ptr<TSimpleMAPI> MakeDesktopMAPI() {
  return std::make_unique<TDesktopMAPI>();
}

void SetSimpleMAPI(std::unique_ptr<TSimpleMAPI> mapi) {
  TProvider& provider = Provider();
  std::lock_guard lock(provider.mutex);
  provider.mapi = std::move(mapi);
  // An empty pointer here makes the next Loaded() create the desktop provider again.
  provider.available = -1;
}

// For example, status 2 becomes MAPI_E_ATTACHMENT_NOT_FOUND and status 1 becomes MAPI_E_FAILURE.
ULONG MapiResultOfExitStatus(int status) {
  switch (status) {
    case 0:
      return SUCCESS_SUCCESS;
    case 2:  // a file named on the command line does not exist
      return MAPI_E_ATTACHMENT_NOT_FOUND;
    case 5:  // no permission to read one
      return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    default:  // bad arguments, no mail program, the action failed
      return MAPI_E_FAILURE;
  }
}

ULONG MAPILogon(HWND, const std::string& profileName, const std::string& password, ULONG flags,
                LHANDLE& session) {
  TSimpleMAPI* mapi = Loaded();
  if (mapi == nullptr) return MAPI_USER_ABORT;
  return mapi->Logon(profileName, password, flags, session);
}

ULONG MAPIResolveName(LHANDLE session, HWND, const std::string& name, ULONG flags,
                      MapiRecipDesc*& recip) {
  // Cleared first, so every failure leaves the caller with nullptr.
  recip = nullptr;
  TSimpleMAPI* mapi = Loaded();
  if (mapi == nullptr) return MAPI_USER_ABORT;
  auto resolved = std::make_unique<MapiRecipDesc>();
  const ULONG result = mapi->ResolveName(session, name, flags, *resolved);
  // The recipient is handed over only on success; otherwise the unique_ptr frees it.
  if (result == SUCCESS_SUCCESS) recip = resolved.release();
  return result;
}

ULONG MAPISendMail(LHANDLE session, HWND, const MapiMessage& message, ULONG flags) {
  TSimpleMAPI* mapi = Loaded();
  if (mapi == nullptr) return MAPI_USER_ABORT;
  return mapi->SendMail(session, message, flags);
}

ULONG MAPIFreeBuffer(MapiRecipDesc* buffer) {
  // Deleting nullptr does nothing, so freeing an unset result is harmless.
  delete buffer;
  return SUCCESS_SUCCESS;
}

}  // namespace tidewatch
