#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tidewatch {

// A small HTTP server on 127.0.0.1 for the HTTP tests, with the faults they
// need, one thread per connection:
//   /ok?size=N        200 with N bytes and their Content-Length
//   /chunked          200 in chunks, no Content-Length
//   /chunked-cut      200 in chunks, closed before the last chunk
//   /close            200 ended by closing the connection, no Content-Length
//   /empty            200 with Content-Length 0
//   /notfound         404 with a body and its Content-Length
//   /notfound-close   404 with a body ended by closing, no Content-Length
//   /drop             200 announcing 5000 bytes, closing after 3000
//   /auth             401 with the realm "abc" until user:secret logs in
//   /redirect         302 to /ok?size=10
//   /dated            200 with a date in each of the three forms HTTP allows
//   /silent           never answers (until the server stops)
//   /hold             200 with 5000 bytes of which the last 2000 wait for Release
class TTestServer {
 public:
  TTestServer();
  ~TTestServer();

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  // The header lines of the last request, names in lower case.
  std::map<std::string, std::string> LastHeaders();
  int Requests() const { return requests_.load(); }
  void Release() { released_ = true; }

  // The bytes /ok?size=N sends.
  static std::string Body(std::size_t size);

 private:
  void Accept();
  void Serve(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> released_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::map<std::string, std::string> lastHeaders_;
};

// A port on 127.0.0.1 where nobody listens.
int RefusingPort();

}  // namespace tidewatch
