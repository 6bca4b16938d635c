/*
 * A loopback HTTP/1.1 server that test code points a client at through Url(). The constructor
 * binds an unused port and starts an accepting thread, which spawns one thread per connection.
 * Each connection thread reads request heads in turn, records their headers and answers by path
 * with well-formed, truncated, redirected, withheld or stalled responses. The stopping_ flag is
 * checked at least every 50 ms by every thread, so the destructor can join them all. The
 * lowercase-keyed copy of the last request's headers is kept under mutex_.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace tidewatch {

namespace {

// Loops because send may accept only part of the data. MSG_NOSIGNAL turns a write to a peer that
// has closed into an error result instead of SIGPIPE. Returns false on an error or on a send of
// zero bytes.
bool SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const auto n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// `headers` must end each line with CRLF; the blank line is added here. For example, "200 OK" with
// "Content-Length: 0\r\n" gives "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n".
std::string Response(const std::string& status, const std::string& headers,
                     const std::string& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers + "\r\n" + body;
}

// The port in the zero-filled address is 0, so bind takes a free port; getsockname then reads back
// the one chosen and stores it in `port`.
int Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

// Returns a loopback port that was free a moment ago and has no listener once the socket is
// closed.
int RefusingPort() {
  int port = 0;
  ::close(Listen(port));
  return port;
}

// Repeats the alphabet, so a truncated body is easy to spot: Body(28) is
// "abcdefghijklmnopqrstuvwxyzab".
std::string TTestServer::Body(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
  return body;
}

TTestServer::TTestServer() {
  listener_ = Listen(port_);
  ::listen(listener_, 64);
  acceptor_ = std::thread([this] { Accept(); });
}

// The acceptor is joined first, so no connection thread is added after this point; the connection
// threads return within about 50 ms because their loops also check stopping_.
TTestServer::~TTestServer() {
  stopping_ = true;
  acceptor_.join();
  ::close(listener_);
  std::lock_guard lock(mutex_);
  for (auto& connection : connections_) connection.join();
}

std::string TTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::map<std::string, std::string> TTestServer::LastHeaders() {
  std::lock_guard lock(mutex_);
  return lastHeaders_;
}

void TTestServer::Accept() {
  while (!stopping_) {
    pollfd entry{listener_, POLLIN, 0};
    // The 50 ms timeout bounds how long a set stopping_ goes unnoticed.
    if (::poll(&entry, 1, 50) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, client] {
      Serve(client);
      ::close(client);
    });
  }
}

void TTestServer::Serve(int client) {
  // Requests on one connection, one after another.
  std::string pending;
  for (;;) {
    std::size_t end;
    // Collects bytes until a complete head ending in a blank line has arrived. Bytes that follow
    // it stay in `pending` for the next request on the same connection.
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      pollfd entry{client, POLLIN, 0};
      if (stopping_) return;
      if (::poll(&entry, 1, 50) <= 0) continue;
      char chunk[4096];
      const auto n = ::recv(client, chunk, sizeof chunk, 0);
      // A closed peer or a receive error ends the connection.
      if (n <= 0) return;
      pending.append(chunk, static_cast<std::size_t>(n));
    }
    const std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);
    ++requests_;
    std::map<std::string, std::string> headers;
    std::size_t lineStart = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineStart);
    // Header names are lowercased for lookup and the spaces after the colon are dropped:
    // "Authorization: Basic x" is stored as authorization = "Basic x".
    while (lineStart != std::string::npos && lineStart + 2 < head.size()) {
      const auto next = head.find("\r\n", lineStart + 2);
      const std::string line = head.substr(lineStart + 2, next - lineStart - 2);
      const auto colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
      }
      lineStart = next;
    }
    {
      std::lock_guard lock(mutex_);
      lastHeaders_ = headers;
    }
    // The path is the text between the first two spaces: "GET /ok?size=10 HTTP/1.1" gives
    // "/ok?size=10".
    const auto pathStart = requestLine.find(' ') + 1;
    const std::string path =
        requestLine.substr(pathStart, requestLine.find(' ', pathStart) - pathStart);

    if (path.rfind("/ok?size=", 0) == 0) {
      // The digits start at offset 9, right after "/ok?size=": "/ok?size=10" gets a 10-byte body.
      const std::string body = Body(std::stoul(path.substr(9)));
      if (!SendAll(client, Response("200 OK",
                                    "Content-Type: text/xml\r\nContent-Length: " +
                                        std::to_string(body.size()) + "\r\n",
                                    body))) {
        return;
      }
    } else if (path == "/chunked") {
      // Two chunks, "hello" and " world", then the zero-length last chunk.
      SendAll(client, Response("200 OK", "Content-Type: text/xml\r\nTransfer-Encoding: chunked\r\n",
                               "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"));
    } else if (path == "/chunked-cut") {
      // Stops after the first chunk without the last one; returning closes the connection.
      SendAll(client, Response("200 OK", "Content-Type: text/xml\r\nTransfer-Encoding: chunked\r\n",
                               "5\r\nhello\r\n"));
      return;
    } else if (path == "/close") {
      // No length is given, so the body ends only when the connection closes.
      SendAll(client, Response("200 OK", "Connection: close\r\n", "closed body"));
      return;
    } else if (path == "/empty") {
      SendAll(client, Response("200 OK", "Content-Length: 0\r\n", ""));
    } else if (path == "/notfound") {
      SendAll(client,
              Response("404 Not Found", "Content-Length: 22\r\n", "<html>not found</html>"));
    } else if (path == "/notfound-close") {
      SendAll(client, Response("404 Not Found", "Connection: close\r\n", "gone for good"));
      return;
    } else if (path == "/drop") {
      // Announces 5000 bytes, sends 3000 and then closes.
      SendAll(client, Response("200 OK", "Content-Length: 5000\r\n", Body(3000)));
      return;
    } else if (path == "/auth") {
      // "user:secret" in base64.
      if (headers["authorization"] == "Basic dXNlcjpzZWNyZXQ=") {
        SendAll(client, Response("200 OK", "Content-Length: 6\r\n", "secret"));
      } else {
        SendAll(client, Response("401 Unauthorized",
                                 "WWW-Authenticate: Basic realm=\"abc\"\r\nContent-Length: 6\r\n",
                                 "denied"));
      }
    } else if (path == "/redirect") {
      SendAll(client, Response("302 Found", "Location: /ok?size=10\r\nContent-Length: 0\r\n", ""));
    } else if (path == "/dated") {
      // The same moment written in the three date formats HTTP/1.1 accepts.
      SendAll(client, Response("200 OK",
                               "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
                               "Last-Modified: Saturday, 05-Nov-94 08:49:37 GMT\r\n"
                               "Expires: Mon Nov  7 08:49:37 1994\r\n"
                               "Content-Length: 5\r\n",
                               "dated"));
    } else if (path == "/silent") {
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return;
    } else if (path == "/hold") {
      const std::string body = Body(5000);
      // Sends the head and the first 3000 of 5000 bytes, then holds the rest until released_ is
      // set or the server is stopping.
      SendAll(client, Response("200 OK", "Content-Length: 5000\r\n", body.substr(0, 3000)));
      while (!released_ && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      SendAll(client, body.substr(3000));
    } else {
      // Any other path gets an empty 400 and the connection stays open for the next request.
      SendAll(client, Response("400 Bad Request", "Content-Length: 0\r\n", ""));
    }
  }
}

}  // namespace tidewatch
