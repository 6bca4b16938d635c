/*
 * Lets processes of one user find and drive each other's top-level windows by title over abstract
 * Unix sockets. RefreshListeners keeps one listening socket per local title, bound at an address
 * made from the title. One detached thread, ServerLoop, polls those sockets together with an
 * eventfd that is written whenever the set changes, and hands each accepted connection to a thread
 * that runs Serve. On the asking side, Ask connects to a title's address, sends one command line
 * and reads back a "1" or "0" line. FindRemoteWindow gives each remote title a made-up handle held
 * in Remotes, which the Remote* calls turn back into a title for Ask.
 */
#include "platform/win/RemoteWindows.h"

#include "platform/win/NamedMutex.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tidewatch::win {

namespace {

constexpr int kReplyTimeoutMs = 3000;

// Abstract socket names vanish with the process that holds them, so a copy
// that crashed leaves nothing behind. Like the named objects, they belong to
// the user's session: its runtime folder is part of the name.
sockaddr_un AddressFor(const std::string& title, socklen_t& length) {
  // Hashing the folder together with the title keeps sessions with different runtime folders
  // apart, even for equal titles.
  const std::uint64_t hash = NameHash(NamedObjectFolder() + title);
  char name[96];
  const int size =
      std::snprintf(name, sizeof name, "tidewatch-window/%u/%016llx",
                    static_cast<unsigned>(::getuid()), static_cast<unsigned long long>(hash));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The leading zero byte puts the name in the abstract namespace. Such names are taken by length,
  // so the length counts the zero byte and the printed name but no terminator.
  address.sun_path[0] = '\0';
  std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(size));
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
  return address;
}

struct TServer {
  std::mutex mutex;
  std::map<std::string, int> listeners;  // title -> listening socket
  // Sockets taken out of listeners. Only ServerLoop closes them, at the top of its next pass, so a
  // socket is never closed while it sits in a poll set being waited on.
  std::vector<int> closing;
  int wakeFd = -1;
  bool threadStarted = false;
};

TServer& Server() {
  // Allocated and never freed, so it stays valid for the detached server thread through the end of
  // the process.
  static auto* server = new TServer;
  return *server;
}

struct TRemote {
  std::mutex mutex;
  std::map<std::uintptr_t, std::string> windows;
  // Handles are issued by counting up from this value; a title seen before gets its first handle
  // back.
  std::uintptr_t lastId = 0x7f000000;
};

TRemote& Remotes() {
  static auto* remotes = new TRemote;
  return *remotes;
}

// Reads one byte at a time so nothing after the newline is consumed. Gives up when no byte arrives
// within kReplyTimeoutMs, on end of stream, or when the line grows past 64 characters without a
// newline.
bool ReadLine(int fd, std::string& line) {
  line.clear();
  for (;;) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, kReplyTimeoutMs) <= 0) return false;
    char c;
    if (::read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    line += c;
    if (line.size() > 64) return false;
  }
}

bool WriteAll(int fd, const std::string& text) {
  // MSG_NOSIGNAL stops a vanished peer from raising SIGPIPE; a short send counts as failure.
  return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

bool PeerIsSameUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == ::getuid();
}

// Answers one request about the local window with this title. A peer of another user, or a line
// that never arrives, gets no reply at all. An unknown command, or no window with the title, gets
// "0". Some of the window calls run on the window's own thread and wait for it.
void Serve(int client, const std::string& title) {
  std::string command;
  if (!PeerIsSameUser(client) || !ReadLine(client, command)) return;
  HWND hwnd = FindLocalWindow("", title);
  bool answer = false;
  if (hwnd != nullptr) {
    if (command == "FIND") {
      answer = true;
    } else if (command == "ICONIC") {
      answer = IsIconic(hwnd);
    } else if (command == "TOP") {
      answer = BringWindowToTop(hwnd);
    } else if (command == "FOREGROUND") {
      answer = SetForegroundWindow(hwnd);
    } else if (command.rfind("SHOW ", 0) == 0) {
      // "SHOW 3" passes 3 as the show command; text that is not a number after the space gives
      // atoi's 0.
      answer = ShowWindow(hwnd, std::atoi(command.c_str() + 5));
    }
  }
  WriteAll(client, answer ? "1\n" : "0\n");
}

void ServerLoop() {
  TServer& server = Server();
  for (;;) {
    std::vector<pollfd> entries;
    std::vector<std::string> titles;
    {
      std::lock_guard lock(server.mutex);
      for (int fd : server.closing) ::close(fd);
      server.closing.clear();
      entries.push_back(pollfd{server.wakeFd, POLLIN, 0});
      titles.emplace_back();
      for (const auto& [title, fd] : server.listeners) {
        entries.push_back(pollfd{fd, POLLIN, 0});
        titles.push_back(title);
      }
    }
    // A failed poll, such as one interrupted by a signal, just starts a new pass with a freshly
    // built set.
    if (::poll(entries.data(), entries.size(), -1) < 0) continue;
    // The eventfd only breaks the poll so the set is rebuilt; reading it resets its counter.
    if (entries[0].revents & POLLIN) {
      std::uint64_t count;
      [[maybe_unused]] auto n = ::read(server.wakeFd, &count, sizeof count);
    }
    for (std::size_t i = 1; i < entries.size(); ++i) {
      if (!(entries[i].revents & POLLIN)) continue;
      std::lock_guard lock(server.mutex);
      auto found = server.listeners.find(titles[i]);
      // Since the set was built, the title may have been dropped, or bound again to a new socket.
      // Only a listener still registered under the same descriptor is accepted from.
      if (found == server.listeners.end() || found->second != entries[i].fd) continue;
      int client = ::accept4(entries[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      // Each request is answered on its own thread: answering may wait for
      // the window's thread, and the listener must not stall meanwhile.
      std::thread([client, title = titles[i]] {
        Serve(client, title);
        ::close(client);
      }).detach();
    }
  }
}

// Makes the listeners match `wanted`. It queues for closing the sockets of titles no longer wanted
// and tries to bind each new title. The eventfd and server thread are created on the first change.
// Every change writes the eventfd so the loop rebuilds its poll set.
void RefreshListeners(const std::set<std::string>& wanted) {
  TServer& server = Server();
  std::lock_guard lock(server.mutex);
  bool changed = false;
  for (auto it = server.listeners.begin(); it != server.listeners.end();) {
    if (wanted.count(it->first) == 0) {
      server.closing.push_back(it->second);
      it = server.listeners.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  for (const auto& title : wanted) {
    if (server.listeners.count(title) != 0) continue;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    socklen_t length;
    sockaddr_un address = AddressFor(title, length);
    // A failed bind means another process already answers for this title.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
      ::close(fd);
      continue;
    }
    server.listeners[title] = fd;
    changed = true;
  }
  if (!changed) return;
  if (!server.threadStarted) {
    server.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::thread(ServerLoop).detach();
    server.threadStarted = true;
  }
  std::uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(server.wakeFd, &one, sizeof one);
}

// A listener of this very process answers for windows that are not remote.
bool PeerIsAnotherProcess(int fd) {
  // Compares the peer's process id, read from the socket's credentials, with this process's id.
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.pid != ::getpid();
}

// Uses one connection per command. The answer is true only when the connect, the peer check, the
// write and a reply line within the timeout all succeed, and the line is exactly "1".
bool Ask(const std::string& title, const std::string& command) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  socklen_t length;
  sockaddr_un address = AddressFor(title, length);
  std::string reply;
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                  PeerIsAnotherProcess(fd) && WriteAll(fd, command + "\n") && ReadLine(fd, reply);
  ::close(fd);
  return ok && reply == "1";
}

std::string RemoteTitle(HWND hwnd) {
  TRemote& remotes = Remotes();
  std::lock_guard lock(remotes.mutex);
  auto found = remotes.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return found == remotes.windows.end() ? std::string() : found->second;
}

}  // namespace

// The handle is not used. Every call rebuilds the whole set from all local top-level titles, so
// publishing and withdrawing do the same work. A withdrawal made after the window has left the
// local list drops its title, unless another local window shares it.
void PublishWindowTitle(HWND) {
  auto titles = LocalTopLevelTitles();
  RefreshListeners(std::set<std::string>(titles.begin(), titles.end()));
}

void WithdrawWindowTitle(HWND hwnd) {
  PublishWindowTitle(hwnd);
}

// The remote process is asked first, so no handle is made for a title nobody answers for. A known
// title keeps its handle; a new one gets the next id.
HWND FindRemoteWindow(const std::string& title) {
  if (!Ask(title, "FIND")) return nullptr;
  TRemote& remotes = Remotes();
  std::lock_guard lock(remotes.mutex);
  for (const auto& [id, known] : remotes.windows) {
    if (known == title) return reinterpret_cast<HWND>(id);
  }
  const auto id = ++remotes.lastId;
  remotes.windows[id] = title;
  return reinterpret_cast<HWND>(id);
}

// Only handles made by FindRemoteWindow have a title here; local and unknown handles give an empty
// one.
bool IsRemoteWindow(HWND hwnd) {
  return !RemoteTitle(hwnd).empty();
}
std::string RemoteWindowTitle(HWND hwnd) {
  return RemoteTitle(hwnd);
}

// An unknown handle gives an empty title. Empty titles are never published here, so no listener of
// this code holds that address.
bool RemoteShowWindow(HWND hwnd, int command) {
  return Ask(RemoteTitle(hwnd), "SHOW " + std::to_string(command));
}
bool RemoteIsIconic(HWND hwnd) {
  return Ask(RemoteTitle(hwnd), "ICONIC");
}
bool RemoteBringWindowToTop(HWND hwnd) {
  return Ask(RemoteTitle(hwnd), "TOP");
}
bool RemoteSetForegroundWindow(HWND hwnd) {
  return Ask(RemoteTitle(hwnd), "FOREGROUND");
}

}  // namespace tidewatch::win
