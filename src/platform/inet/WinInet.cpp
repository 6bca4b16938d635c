/*
 * Implements an HTTP client API of opaque HINTERNET handles on top of libcurl, keeping session,
 * connection and request objects in a process-wide registry keyed by their addresses. A caller
 * opens a session, connects to a host and opens a request, then may set options and add headers.
 * HttpSendRequest then configures the request's own easy and multi handles and drives the transfer
 * on the calling thread until the final response headers arrive. InternetReadFile drives it
 * further to hand out body bytes, and libcurl is paused while enough unread bytes are buffered. A
 * status callback set on the session hears of progress on handles created with a nonzero context.
 * InternetCloseHandle unregisters a handle and wakes any call still pending on it.
 */
#include "platform/inet/WinInet.h"

#include "platform/inet/Curl.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tidewatch::inet {

// Base of every object that a HINTERNET names. closed is set by InternetCloseHandle and read by
// Drive, possibly on another thread. context is passed back to the status callback, and 0 means no
// notifications.
struct TInternetHandle {
  virtual ~TInternetHandle() = default;
  std::atomic<bool> closed{false};
  std::uintptr_t context = 0;
};

namespace {

using TClock = std::chrono::steady_clock;

struct TSession : TInternetHandle {
  std::string agent;
  DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
  std::string proxyBypass;
  DWORD flags = 0;
  // Atomic because InternetSetStatusCallback may swap it while another thread's transfer is
  // calling Notify.
  std::atomic<INTERNET_STATUS_CALLBACK> callback{nullptr};
};

struct TConnection : TInternetHandle {
  // Shared ownership keeps the session alive for as long as this connection exists, even after the
  // session's own handle is closed.
  std::shared_ptr<TSession> session;
  std::string host;
  INTERNET_PORT port = 0;
  std::string user;
  std::string password;
};

struct TRequest : TInternetHandle {
  // The easy handle leaves the multi before either handle is cleaned up. The header list is freed
  // after the easy handle, which may still point at it.
  ~TRequest() override {
    if (multi != nullptr) {
      if (added) Curl().multi_remove_handle(multi, easy);
      Curl().multi_cleanup(multi);
    }
    if (easy != nullptr) Curl().easy_cleanup(easy);
    if (headerList != nullptr) Curl().slist_free_all(headerList);
  }

  std::shared_ptr<TConnection> connection;
  std::string verb;
  std::string objectName;
  std::string referer;
  std::vector<std::string> acceptTypes;
  DWORD flags = 0;
  std::vector<std::string> addedHeaders;
  std::string user;
  std::string password;
  std::string proxyUser;
  std::string proxyPassword;
  DWORD connectTimeout = kDefaultConnectTimeout;
  DWORD receiveTimeout = kDefaultReceiveTimeout;

  // Each request has a multi handle of its own, so Drive can run this transfer on the caller's
  // thread without touching any other. added tells whether easy currently sits in it.
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headerList = nullptr;
  bool added = false;
  // Kept here because CURLOPT_POSTFIELDS does not copy the data, so these bytes must last through
  // the transfer.
  std::string postBody;

  // The response as it comes in.
  std::vector<std::string> block;  // header lines of the response being read
  // The header lines of the final response, copied from block when its blank line arrives;
  // HttpQueryInfo reads the status line and raw headers from here.
  std::vector<std::string> finalHeaders;
  bool headersFinal = false;
  std::string body;
  // body holds bytes received but not yet read, and bodyPos is how far InternetReadFile has taken
  // them. readSize is the size of the latest read, which sets when OnBody pauses.
  std::size_t bodyPos = 0;
  std::size_t readSize = 0;
  // Set when OnBody paused the transfer; InternetReadFile resumes it after taking bytes.
  bool paused = false;
  bool done = false;
  // Becomes true in OnConnected. Until then Drive leaves timing to libcurl's connect time-out.
  bool connected = false;
  CURLcode result = CURLE_OK;
  // Every callback updates this, so the receive time-out in Drive bounds silence rather than the
  // total duration.
  TClock::time_point lastActivity;
};

struct TRegistry {
  std::mutex mutex;
  std::map<HINTERNET, std::shared_ptr<TInternetHandle>> handles;
};

// Created on first use and never destroyed, so handles closed during static destruction still find
// it.
TRegistry& Registry() {
  static auto* registry = new TRegistry;
  return *registry;
}

// The object's own address serves as its HINTERNET, so each live object has a distinct key. The
// registry's shared_ptr keeps the object alive until InternetCloseHandle.
HINTERNET Register(std::shared_ptr<TInternetHandle> handle) {
  auto* key = handle.get();
  std::lock_guard lock(Registry().mutex);
  Registry().handles[key] = std::move(handle);
  return key;
}

template <class T>
std::shared_ptr<T> Lookup(HINTERNET handle) {
  std::lock_guard lock(Registry().mutex);
  auto found = Registry().handles.find(handle);
  if (found == Registry().handles.end()) return nullptr;
  return std::dynamic_pointer_cast<T>(found->second);
}

// A session is looked up again in the registry, so once its handle is closed this yields null and
// notifications on it stop. Connections and requests reach the session through the pointer they
// hold.
std::shared_ptr<TSession> SessionOf(const TInternetHandle& handle) {
  if (auto* session = dynamic_cast<const TSession*>(&handle)) {
    return Lookup<TSession>(const_cast<TSession*>(session));
  }
  if (auto* connection = dynamic_cast<const TConnection*>(&handle)) return connection->session;
  if (auto* request = dynamic_cast<const TRequest*>(&handle)) return request->connection->session;
  return nullptr;
}

// Calls the session's callback on the calling thread, passing the handle's address and its
// context. Nothing is sent for a context of 0 or when no callback is set.
void Notify(TInternetHandle& handle, DWORD status, const void* info = nullptr,
            DWORD infoLength = 0) {
  if (handle.context == 0) return;
  auto session = SessionOf(handle);
  if (!session) return;
  if (auto callback = session->callback.load()) {
    callback(&handle, handle.context, status, info, infoLength);
  }
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

int ResponseCode(CURL* easy) {
  long code = 0;
  Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  return static_cast<int>(code);
}

// The first value of a header of the latest response.
bool ResponseHeader(CURL* easy, const char* name, std::string& value) {
  // Index 0 with request -1 asks for the first instance of the header in the latest response, the
  // one after any redirects.
  curl_header* header = nullptr;
  if (Curl().easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return false;
  value = header->value;
  return true;
}

// Where a redirect leads: its Location taken against the address asked for.
std::string Resolve(CURL* easy, const std::string& location) {
  char* current = nullptr;
  Curl().easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
  CURLU* url = Curl().url();
  std::string result = location;
  char* text = nullptr;
  if (current != nullptr && Curl().url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK &&
      Curl().url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
      Curl().url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    result = text;
    Curl().free(text);
  }
  Curl().url_cleanup(url);
  return result;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& request = *static_cast<TRequest*>(user);
  const std::size_t length = size * count;
  request.lastActivity = TClock::now();
  std::string line(data, length);
  // A status line starts a new block, so the headers of an interim or redirect response are
  // dropped when the next response begins.
  if (line.rfind("HTTP/", 0) == 0) {
    request.block.clear();
    Notify(request, INTERNET_STATUS_RECEIVING_RESPONSE);
  }
  // A blank line ends a response's headers, and by then libcurl knows its status code.
  if (Trim(line).empty()) {
    const int status = ResponseCode(request.easy);
    std::string location;
    // Interim answers and redirects that are followed are not the response.
    if (status >= 100 && status < 200) return length;
    // A 3xx with a Location is reported together with its resolved target, and libcurl follows it
    // on its own. A 304, or a 3xx without a Location, is the final response.
    if (status >= 300 && status < 400 && status != 304 &&
        ResponseHeader(request.easy, "Location", location) && !location.empty()) {
      const std::string next = Resolve(request.easy, location);
      Notify(request, INTERNET_STATUS_REDIRECT, next.c_str(), static_cast<DWORD>(next.size() + 1));
      return length;
    }
    request.finalHeaders = request.block;
    request.headersFinal = true;
    Notify(request, INTERNET_STATUS_RESPONSE_RECEIVED);
    return length;
  }
  // Lines are stored trimmed, which drops the CR LF that libcurl passes with each one.
  request.block.push_back(Trim(line));
  return length;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& request = *static_cast<TRequest*>(user);
  const std::size_t length = size * count;
  request.lastActivity = TClock::now();
  // Bodies of interim and redirect responses are swallowed, so only the final response's bytes
  // reach the reader.
  if (!request.headersFinal) return length;
  // The transfer waits while the reader has enough in hand.
  if (request.body.size() - request.bodyPos >= std::max<std::size_t>(request.readSize, 65536)) {
    request.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  request.body.append(data, length);
  return length;
}

// libcurl's prereq callback, run once the connection stands and before the request goes out.
// Marking the request connected starts Drive's receive time-out.
int OnConnected(void* user, char*, char*, int, int) {
  auto& request = *static_cast<TRequest*>(user);
  request.connected = true;
  request.lastActivity = TClock::now();
  Notify(request, INTERNET_STATUS_CONNECTED_TO_SERVER);
  Notify(request, INTERNET_STATUS_SENDING_REQUEST);
  return CURL_PREREQFUNC_OK;
}

// Characters a URL cannot carry as they are go out %-escaped.
std::string EscapeForUrl(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // Controls, spaces, bytes from 0x7F up and a few punctuation marks are escaped: a space
    // becomes %20 and byte 0xE9 becomes %E9. '%' itself is kept, so escapes already present in the
    // object name pass through unchanged.
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
        c == '`' || c == '{' || c == '|' || c == '}') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Turns a bypass list into libcurl's comma-separated list. ';', ' ' and ',' all separate items,
// and empty items are dropped, so "<local>; *.corp, x" gives "localhost,*.corp,x".
std::string NoProxyList(const std::string& bypass) {
  std::string list;
  std::string item;
  auto flush = [&] {
    if (item == "<local>") item = "localhost";
    if (!item.empty()) list += (list.empty() ? "" : ",") + item;
    item.clear();
  };
  for (char c : bypass) {
    if (c == ';' || c == ' ' || c == ',') {
      flush();
    } else {
      item += c;
    }
  }
  flush();
  return list;
}

void Configure(TRequest& request, const std::string& headers, const std::string& body) {
  const TConnection& connection = *request.connection;
  const TSession& session = *connection.session;
  CURL* easy = request.easy;
  // easy_reset clears every option left by a previous send, so each send sets all of them afresh.
  Curl().easy_reset(easy);
  const bool secure = (request.flags & INTERNET_FLAG_SECURE) != 0;
  std::string host = connection.host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  std::string object = request.objectName.empty() ? "/" : request.objectName;
  if (object.front() != '/') object = "/" + object;
  const std::string url = std::string(secure ? "https://" : "http://") + host + ":" +
                          std::to_string(connection.port) + EscapeForUrl(object);
  // libcurl follows up to 30 redirects itself; OnHeader only reports them.
  SetWebTransfer(easy, url.c_str(), 30L);
  Curl().easy_setopt(easy, CURLOPT_USERAGENT, session.agent.c_str());
  Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout));
  Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &request);
  Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  Curl().easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnConnected);
  Curl().easy_setopt(easy, CURLOPT_PREREQDATA, &request);
  if (!request.referer.empty()) Curl().easy_setopt(easy, CURLOPT_REFERER, request.referer.c_str());

  // Direct access turns off every proxy, including one taken from the environment. An explicit
  // proxy also gets its bypass list. Any other access type leaves libcurl to its own proxy
  // handling.
  if (session.accessType == INTERNET_OPEN_TYPE_DIRECT) {
    Curl().easy_setopt(easy, CURLOPT_PROXY, "");
  } else if (session.accessType == INTERNET_OPEN_TYPE_PROXY) {
    Curl().easy_setopt(easy, CURLOPT_PROXY, session.proxy.c_str());
    Curl().easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList(session.proxyBypass).c_str());
  }
  if (!request.proxyUser.empty()) {
    Curl().easy_setopt(easy, CURLOPT_PROXYUSERNAME, request.proxyUser.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str());
  }
  if (!request.user.empty()) {
    // Credentials go out with Basic authentication only.
    Curl().easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    Curl().easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
    Curl().easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
  }
  // An empty cookie file name turns on libcurl's cookie engine without reading a file, so cookies
  // set along redirects are sent on.
  if ((request.flags & INTERNET_FLAG_NO_COOKIES) == 0)
    Curl().easy_setopt(easy, CURLOPT_COOKIEFILE, "");

  // The previous send's header list is freed only now, after easy_reset has dropped the option
  // that pointed at it.
  if (request.headerList != nullptr) Curl().slist_free_all(request.headerList);
  request.headerList = nullptr;
  auto add = [&](const std::string& line) {
    if (!Trim(line).empty())
      request.headerList = Curl().slist_append(request.headerList, line.c_str());
  };
  std::string accept;
  for (const auto& type : request.acceptTypes) accept += (accept.empty() ? "" : ", ") + type;
  if (!accept.empty()) add("Accept: " + accept);
  if (request.flags & INTERNET_FLAG_PRAGMA_NOCACHE) add("Pragma: no-cache");
  auto addLines = [&](const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      auto end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      add(text.substr(start, end - start));
      // end + 2 steps past the CR LF. On the last line end equals size, so start goes past the end
      // and the loop stops.
      start = end + 2;
    }
  };
  for (const auto& line : request.addedHeaders) add(line);
  addLines(headers);
  Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, request.headerList);

  // Only a POST sends body; other verbs ignore it. HEAD asks for no body, and any verb other than
  // GET is sent as a custom method.
  if (request.verb == "POST") {
    request.postBody = body;
    Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, request.postBody.data());
    Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.postBody.size()));
  } else if (request.verb == "HEAD") {
    Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (request.verb != "GET") {
    Curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
  }
}

// Drives the transfer until `ready` holds or it ends; false when it failed
// to get there: closed meanwhile, or silent for longer than the time-out.
template <class F>
bool Drive(TRequest& request, DWORD timeout, F ready) {
  for (;;) {
    // Checked on every round. A close from another thread also wakes multi_poll, so the wait ends
    // within one round.
    if (request.closed) return false;
    int running = 0;
    Curl().multi_perform(request.multi, &running);
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(request.multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        request.done = true;
        request.result = message->data.result;
        Notify(request, INTERNET_STATUS_REQUEST_COMPLETE);
      }
    }
    // A transfer that has finished returns true even if ready never holds, so callers tell the two
    // cases apart by done and result.
    if (ready() || request.done) return true;
    // Until the connection stands, the connect time-out is libcurl's.
    if (request.connected &&
        TClock::now() - request.lastActivity > std::chrono::milliseconds(timeout)) {
      request.done = true;
      request.result = CURLE_OPERATION_TIMEDOUT;
      return true;
    }
    // Waits at most 100 ms, so closed and the time-out are checked often even when no wakeup
    // comes.
    Curl().multi_poll(request.multi, nullptr, 0, 100, nullptr);
  }
}

}  // namespace

HINTERNET InternetOpen(const std::string& agent, DWORD accessType, const std::string& proxy,
                       const std::string& proxyBypass, DWORD flags) {
  // Without libcurl no session is created, so every later call fails at its lookup.
  if (LoadCurl() == nullptr) return nullptr;
  auto session = std::make_shared<TSession>();
  session->agent = agent;
  session->accessType = accessType;
  session->proxy = proxy;
  session->proxyBypass = proxyBypass;
  session->flags = flags;
  return Register(session);
}

INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET session,
                                                   INTERNET_STATUS_CALLBACK callback) {
  auto found = Lookup<TSession>(session);
  if (!found) return nullptr;
  // Returns the callback that was set before, or null.
  return found->callback.exchange(callback);
}

HINTERNET InternetConnect(HINTERNET session, const std::string& host, INTERNET_PORT port,
                          const std::string& user, const std::string& password, DWORD service,
                          DWORD, std::uintptr_t context) {
  auto owner = Lookup<TSession>(session);
  // Only HTTP service is accepted. Port 0 becomes the plain HTTP default, even for requests later
  // opened with INTERNET_FLAG_SECURE.
  if (!owner || service != INTERNET_SERVICE_HTTP || host.empty()) return nullptr;
  auto connection = std::make_shared<TConnection>();
  connection->session = owner;
  connection->host = host;
  connection->port = port != 0 ? port : INTERNET_DEFAULT_HTTP_PORT;
  connection->user = user;
  connection->password = password;
  connection->context = context;
  HINTERNET handle = Register(connection);
  // HANDLE_CREATED carries the new handle's value as its info.
  Notify(*connection, INTERNET_STATUS_HANDLE_CREATED, &handle, sizeof handle);
  return handle;
}

HINTERNET HttpOpenRequest(HINTERNET connection, const std::string& verb,
                          const std::string& objectName, const std::string&,
                          const std::string& referer, const std::vector<std::string>& acceptTypes,
                          DWORD flags, std::uintptr_t context) {
  auto owner = Lookup<TConnection>(connection);
  if (!owner) return nullptr;
  auto request = std::make_shared<TRequest>();
  request->connection = owner;
  request->verb = verb.empty() ? "GET" : verb;
  request->objectName = objectName;
  request->referer = referer;
  request->acceptTypes = acceptTypes;
  request->flags = flags;
  // Credentials start as the connection's; InternetSetOption can replace them for this request
  // before the next send.
  request->user = owner->user;
  request->password = owner->password;
  request->context = context;
  request->easy = Curl().easy_init();
  request->multi = Curl().multi_init();
  // On failure the object is dropped before it is registered, and its destructor frees whichever
  // handle was created.
  if (request->easy == nullptr || request->multi == nullptr) return nullptr;
  HINTERNET handle = Register(request);
  Notify(*request, INTERNET_STATUS_HANDLE_CREATED, &handle, sizeof handle);
  return handle;
}

bool InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length) {
  auto request = Lookup<TRequest>(handle);
  if (!request || buffer == nullptr) return false;
  // The buffer is read as a string of length bytes and, when length equals sizeof(DWORD), also as
  // a number. Each option takes the form it needs, and Configure applies it on the next send.
  const std::string text(static_cast<const char*>(buffer), length);
  DWORD number = 0;
  if (length == sizeof number) std::memcpy(&number, buffer, sizeof number);
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      request->connectTimeout = number;
      return true;
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
      request->receiveTimeout = number;
      return true;
    case INTERNET_OPTION_SEND_TIMEOUT:
      // A request of this program goes out in one piece; the wait for its
      // answer is bounded by the receive time-out.
      return true;
    case INTERNET_OPTION_USERNAME:
      request->user = text;
      return true;
    case INTERNET_OPTION_PASSWORD:
      request->password = text;
      return true;
    case INTERNET_OPTION_PROXY_USERNAME:
      request->proxyUser = text;
      return true;
    case INTERNET_OPTION_PROXY_PASSWORD:
      request->proxyPassword = text;
      return true;
    default:
      return false;
  }
}

// Lines are split on CR LF, trimmed, and empty ones skipped. A line without a name and colon stops
// the call with false, but lines accepted before it are kept. Returns true only when at least one
// line was added. Added headers stay for every later send of this request.
bool HttpAddRequestHeaders(HINTERNET handle, const std::string& headers, DWORD) {
  auto request = Lookup<TRequest>(handle);
  if (!request) return false;
  std::size_t start = 0;
  bool any = false;
  while (start < headers.size()) {
    auto end = headers.find("\r\n", start);
    if (end == std::string::npos) end = headers.size();
    const std::string line = Trim(headers.substr(start, end - start));
    if (!line.empty()) {
      // A header line needs a name and a colon.
      if (line.find(':') == std::string::npos || line.front() == ':') return false;
      request->addedHeaders.push_back(line);
      any = true;
    }
    start = end + 2;
  }
  return any;
}

bool HttpSendRequest(HINTERNET handle, const std::string& headers, const std::string& body) {
  auto request = Lookup<TRequest>(handle);
  if (!request) return false;
  if (request->connection->session->flags & INTERNET_FLAG_OFFLINE) return false;
  // A request can be sent again. Its easy handle leaves the multi and every response field is
  // reset before Configure.
  if (request->added) {
    Curl().multi_remove_handle(request->multi, request->easy);
    request->added = false;
  }
  request->block.clear();
  request->finalHeaders.clear();
  request->headersFinal = false;
  request->body.clear();
  request->bodyPos = 0;
  request->paused = false;
  request->done = false;
  request->connected = false;
  request->result = CURLE_OK;
  Configure(*request, headers, body);
  Notify(*request, INTERNET_STATUS_RESOLVING_NAME);
  // Set here as well, though Drive ignores it until OnConnected marks the connection as standing.
  request->lastActivity = TClock::now();
  if (Curl().multi_add_handle(request->multi, request->easy) != CURLM_OK) return false;
  request->added = true;
  // Runs on the caller's thread until the final headers arrive or the transfer ends.
  if (!Drive(*request, request->receiveTimeout, [&] { return request->headersFinal; }))
    return false;
  // A transfer that ended cleanly without its header block reaching a blank line still counts as
  // having final headers.
  if (!request->headersFinal && request->done && request->result == CURLE_OK &&
      !request->block.empty()) {
    request->finalHeaders = request->block;
    request->headersFinal = true;
  }
  return request->headersFinal;
}

namespace {

// Query levels answered from named headers in the default case; any level not listed here is
// reported as absent.
constexpr std::pair<DWORD, const char*> kHeaderNames[] = {
    {HTTP_QUERY_CONTENT_TYPE, "Content-Type"},
    {HTTP_QUERY_CONTENT_LENGTH, "Content-Length"},
    {HTTP_QUERY_CONTENT_LANGUAGE, "Content-Language"},
    {HTTP_QUERY_CONTENT_ENCODING, "Content-Encoding"},
    {HTTP_QUERY_LOCATION, "Location"},
    {HTTP_QUERY_DATE, "Date"},
    {HTTP_QUERY_LAST_MODIFIED, "Last-Modified"},
    {HTTP_QUERY_EXPIRES, "Expires"},
    {HTTP_QUERY_WWW_AUTHENTICATE, "WWW-Authenticate"},
    {HTTP_QUERY_PROXY_AUTHENTICATE, "Proxy-Authenticate"},
};

}  // namespace

bool HttpQueryInfo(HINTERNET handle, DWORD infoLevel, char* buffer, DWORD& length) {
  auto request = Lookup<TRequest>(handle);
  // Nothing can be queried until HttpSendRequest has produced final headers.
  if (!request || !request->headersFinal) return false;
  const auto& headers = request->finalHeaders;
  std::string value;
  bool present = true;
  switch (infoLevel) {
    case HTTP_QUERY_STATUS_CODE:
      value = std::to_string(ResponseCode(request->easy));
      break;
    // Takes the text after the second space of the status line. "HTTP/1.1 404 Not Found" gives
    // "Not Found"; "HTTP/2 200" gives an empty text.
    case HTTP_QUERY_STATUS_TEXT: {
      const auto& line = headers.front();
      auto first = line.find(' ');
      auto second = first == std::string::npos ? first : line.find(' ', first + 1);
      value = second == std::string::npos ? "" : line.substr(second + 1);
      break;
    }
    // The stored lines, status line first, each followed by CR LF, and an empty line to close the
    // block.
    case HTTP_QUERY_RAW_HEADERS_CRLF:
      for (const auto& line : headers) value += line + "\r\n";
      value += "\r\n";
      break;
    default: {
      const auto* named = std::find_if(std::begin(kHeaderNames), std::end(kHeaderNames),
                                       [&](const auto& entry) { return entry.first == infoLevel; });
      // Named headers are asked of libcurl, not taken from finalHeaders.
      present =
          named != std::end(kHeaderNames) && ResponseHeader(request->easy, named->second, value);
    }
  }
  if (!present) return false;
  // When the buffer is too small, length is set to the size needed including the NUL and the call
  // fails, so the caller can retry. For "200" with length 3, length becomes 4. On success length
  // excludes the NUL.
  if (value.size() + 1 > length) {
    length = static_cast<DWORD>(value.size() + 1);
    return false;
  }
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  length = static_cast<DWORD>(value.size());
  return true;
}

bool InternetReadFile(HINTERNET handle, void* buffer, DWORD toRead, DWORD& read) {
  read = 0;
  auto request = Lookup<TRequest>(handle);
  if (!request || !request->added) return false;
  // Tells OnBody how much to keep in hand before it pauses the transfer.
  request->readSize = toRead;
  if (!Drive(*request, request->receiveTimeout,
             [&] { return request->body.size() > request->bodyPos; })) {
    return false;
  }
  const std::size_t available = request->body.size() - request->bodyPos;
  // With no bytes left and the transfer over, a read of 0 with true marks the end of a good body;
  // false marks a failed one.
  if (available == 0) return request->result == CURLE_OK;
  read = static_cast<DWORD>(std::min<std::size_t>(available, toRead));
  std::memcpy(buffer, request->body.data() + request->bodyPos, read);
  request->bodyPos += read;
  // Once every buffered byte has been taken, the buffer starts over, so it does not grow with the
  // whole body.
  if (request->bodyPos == request->body.size()) {
    request->body.clear();
    request->bodyPos = 0;
  }
  // Resuming after bytes were taken lets libcurl deliver the chunk it held back.
  if (request->paused) {
    request->paused = false;
    Curl().easy_pause(request->easy, CURLPAUSE_CONT);
  }
  return true;
}

bool InternetCloseHandle(HINTERNET handle) {
  std::shared_ptr<TInternetHandle> closing;
  {
    std::lock_guard lock(Registry().mutex);
    auto found = Registry().handles.find(handle);
    if (found == Registry().handles.end()) return false;
    closing = found->second;
    // Erasing under the lock makes later lookups fail at once. The object itself lives on in
    // closing and in any call still holding it.
    Registry().handles.erase(found);
  }
  Notify(*closing, INTERNET_STATUS_HANDLE_CLOSING, &handle, sizeof handle);
  closing->closed = true;
  // A call pending on the request from another thread wakes and fails.
  if (auto* request = dynamic_cast<TRequest*>(closing.get())) Curl().multi_wakeup(request->multi);
  return true;
}

bool InternetTimeToSystemTime(const std::string& text, std::time_t& time) {
  if (LoadCurl() == nullptr) return false;
  // getdate returns -1 for text it cannot parse.
  time = Curl().getdate(text.c_str(), nullptr);
  return time != -1;
}

namespace {

// A part of a split URL; none when the URL lacks it. Decoding turns %xx
// escapes into their bytes and leaves "+" alone, where libcurl's own decoding
// would make it a space in the query.
std::optional<std::string> UrlPart(CURLU* url, CURLUPart which, bool decode) {
  char* text = nullptr;
  if (Curl().url_get(url, which, &text, which == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) !=
      CURLUE_OK) {
    return std::nullopt;
  }
  std::string part = text;
  Curl().free(text);
  if (!decode) return part;
  int length = 0;
  char* decoded =
      Curl().easy_unescape(nullptr, part.c_str(), static_cast<int>(part.size()), &length);
  if (decoded == nullptr) return std::nullopt;
  part.assign(decoded, static_cast<std::size_t>(length));
  Curl().free(decoded);
  return part;
}

bool Store(const std::string& part, char* buffer, DWORD& length) {
  // A null buffer means the caller does not want that part; it is skipped and counts as stored.
  if (buffer == nullptr) return true;
  if (part.size() + 1 > length) return false;
  std::memcpy(buffer, part.c_str(), part.size() + 1);
  length = static_cast<DWORD>(part.size());
  return true;
}

}  // namespace

bool InternetCrackUrl(const std::string& url, DWORD flags, URL_COMPONENTS& components) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0 || LoadCurl() == nullptr) return false;
  // The parsed URL is freed by url_cleanup on every return.
  const std::unique_ptr<CURLU, decltype(TCurl::url_cleanup)> parsed(Curl().url(),
                                                                    Curl().url_cleanup);
  // PATH_AS_IS keeps dot segments and ALLOW_SPACE accepts spaces, so the parts come back close to
  // how they were written.
  if (!parsed || Curl().url_set(parsed.get(), CURLUPART_URL, url.c_str(),
                                CURLU_PATH_AS_IS | CURLU_ALLOW_SPACE) != CURLUE_OK) {
    return false;
  }
  // ICU_ESCAPE decodes user, password, path, query and fragment; scheme, host and port come back
  // as libcurl gives them.
  const bool decode = (flags & ICU_ESCAPE) != 0;
  auto part = [&](CURLUPart which, bool decoded) { return UrlPart(parsed.get(), which, decoded); };
  const std::string scheme = part(CURLUPART_SCHEME, false).value_or("");
  // The schemes this layer splits; libcurl knows many more.
  if (scheme != "http" && scheme != "https" && scheme != "ftp") return false;
  // libcurl reads "http:///path" as the host "path" and gives "http://host"
  // the path "/"; this layer sees no host in the first and no path in the
  // second, as its callers expect.
  const auto authority = schemeEnd + 3;
  const auto authorityEnd = url.find_first_of("/?#", authority);
  if (authorityEnd == authority) return false;
  const std::string host = part(CURLUPART_HOST, false).value_or("");
  const std::string port = part(CURLUPART_PORT, false).value_or("0");
  const std::string user = part(CURLUPART_USER, decode).value_or("");
  const std::string password = part(CURLUPART_PASSWORD, decode).value_or("");
  std::string path = part(CURLUPART_PATH, decode).value_or("");
  if (authorityEnd == std::string::npos || url[authorityEnd] != '/') path.clear();
  const auto query = part(CURLUPART_QUERY, decode);
  const auto fragment = part(CURLUPART_FRAGMENT, decode);
  const std::string extra = (query ? "?" + *query : "") + (fragment ? "#" + *fragment : "");
  // Works on a copy, so components changes only when every requested part fitted its buffer.
  URL_COMPONENTS result = components;
  if (!Store(scheme, result.scheme, result.schemeLength) ||
      !Store(host, result.hostName, result.hostNameLength) ||
      !Store(user, result.userName, result.userNameLength) ||
      !Store(password, result.password, result.passwordLength) ||
      !Store(path, result.urlPath, result.urlPathLength) ||
      !Store(extra, result.extraInfo, result.extraInfoLength)) {
    return false;
  }
  result.port = static_cast<INTERNET_PORT>(std::stoul(port));
  components = result;
  return true;
}

}  // namespace tidewatch::inet
