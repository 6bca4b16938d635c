#include "platform/inet/WinInet.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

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
  std::atomic<INTERNET_STATUS_CALLBACK> callback{nullptr};
};

struct TConnection : TInternetHandle {
  std::shared_ptr<TSession> session;
  std::string host;
  INTERNET_PORT port = 0;
  std::string user;
  std::string password;
};

struct TRequest : TInternetHandle {
  ~TRequest() override {
    if (multi != nullptr) {
      if (added) curl_multi_remove_handle(multi, easy);
      curl_multi_cleanup(multi);
    }
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headerList != nullptr) curl_slist_free_all(headerList);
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

  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headerList = nullptr;
  bool added = false;
  std::string postBody;

  // The response as it comes in.
  std::vector<std::string> block;  // header lines of the response being read
  std::vector<std::string> finalHeaders;
  bool headersFinal = false;
  std::string body;
  std::size_t bodyPos = 0;
  std::size_t readSize = 0;
  bool paused = false;
  bool done = false;
  bool connected = false;
  CURLcode result = CURLE_OK;
  TClock::time_point lastActivity;
};

struct TRegistry {
  std::mutex mutex;
  std::map<HINTERNET, std::shared_ptr<TInternetHandle>> handles;
};

TRegistry& Registry() {
  static auto* registry = new TRegistry;
  return *registry;
}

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

std::shared_ptr<TSession> SessionOf(const TInternetHandle& handle) {
  if (auto* session = dynamic_cast<const TSession*>(&handle)) {
    return Lookup<TSession>(const_cast<TSession*>(session));
  }
  if (auto* connection = dynamic_cast<const TConnection*>(&handle)) return connection->session;
  if (auto* request = dynamic_cast<const TRequest*>(&handle)) return request->connection->session;
  return nullptr;
}

void Notify(TInternetHandle& handle, DWORD status, const void* info = nullptr,
            DWORD infoLength = 0) {
  if (handle.context == 0) return;
  auto session = SessionOf(handle);
  if (!session) return;
  if (auto callback = session->callback.load()) {
    callback(&handle, handle.context, status, info, infoLength);
  }
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

int StatusOf(const std::vector<std::string>& block) {
  if (block.empty()) return 0;
  const auto space = block.front().find(' ');
  if (space == std::string::npos) return 0;
  return std::atoi(block.front().c_str() + space + 1);
}

std::string HeaderValue(const std::vector<std::string>& block, const std::string& name) {
  const std::string wanted = Lower(name) + ":";
  for (std::size_t i = 1; i < block.size(); ++i) {
    if (Lower(block[i]).rfind(wanted, 0) == 0) return Trim(block[i].substr(wanted.size()));
  }
  return {};
}

bool HasHeader(const std::vector<std::string>& block, const std::string& name) {
  const std::string wanted = Lower(name) + ":";
  for (std::size_t i = 1; i < block.size(); ++i) {
    if (Lower(block[i]).rfind(wanted, 0) == 0) return true;
  }
  return false;
}

// Where a redirect leads: its Location taken against the address asked for.
std::string Resolve(CURL* easy, const std::string& location) {
  char* current = nullptr;
  curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
  CURLU* url = curl_url();
  std::string result = location;
  char* text = nullptr;
  if (current != nullptr && curl_url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    result = text;
    curl_free(text);
  }
  curl_url_cleanup(url);
  return result;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& request = *static_cast<TRequest*>(user);
  const std::size_t length = size * count;
  request.lastActivity = TClock::now();
  std::string line(data, length);
  if (line.rfind("HTTP/", 0) == 0) {
    request.block.clear();
    Notify(request, INTERNET_STATUS_RECEIVING_RESPONSE);
  }
  if (Trim(line).empty()) {
    const int status = StatusOf(request.block);
    const std::string location = HeaderValue(request.block, "Location");
    // Interim answers and redirects that are followed are not the response.
    if (status >= 100 && status < 200) return length;
    if (status >= 300 && status < 400 && status != 304 && !location.empty()) {
      const std::string next = Resolve(request.easy, location);
      Notify(request, INTERNET_STATUS_REDIRECT, next.c_str(), static_cast<DWORD>(next.size() + 1));
      return length;
    }
    request.finalHeaders = request.block;
    request.headersFinal = true;
    Notify(request, INTERNET_STATUS_RESPONSE_RECEIVED);
    return length;
  }
  request.block.push_back(Trim(line));
  return length;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& request = *static_cast<TRequest*>(user);
  const std::size_t length = size * count;
  request.lastActivity = TClock::now();
  if (!request.headersFinal) return length;
  // The transfer waits while the reader has enough in hand.
  if (request.body.size() - request.bodyPos >= std::max<std::size_t>(request.readSize, 65536)) {
    request.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  request.body.append(data, length);
  return length;
}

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
  curl_easy_reset(easy);
  const bool secure = (request.flags & INTERNET_FLAG_SECURE) != 0;
  std::string host = connection.host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  std::string object = request.objectName.empty() ? "/" : request.objectName;
  if (object.front() != '/') object = "/" + object;
  const std::string url = std::string(secure ? "https://" : "http://") + host + ":" +
                          std::to_string(connection.port) + EscapeForUrl(object);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 30L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, session.agent.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout));
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnConnected);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &request);
  if (!request.referer.empty()) curl_easy_setopt(easy, CURLOPT_REFERER, request.referer.c_str());

  if (session.accessType == INTERNET_OPEN_TYPE_DIRECT) {
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
  } else if (session.accessType == INTERNET_OPEN_TYPE_PROXY) {
    curl_easy_setopt(easy, CURLOPT_PROXY, session.proxy.c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList(session.proxyBypass).c_str());
  }
  if (!request.proxyUser.empty()) {
    curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, request.proxyUser.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str());
  }
  if (!request.user.empty()) {
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
  }
  if ((request.flags & INTERNET_FLAG_NO_COOKIES) == 0)
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");

  if (request.headerList != nullptr) curl_slist_free_all(request.headerList);
  request.headerList = nullptr;
  auto add = [&](const std::string& line) {
    if (!Trim(line).empty())
      request.headerList = curl_slist_append(request.headerList, line.c_str());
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
      start = end + 2;
    }
  };
  for (const auto& line : request.addedHeaders) add(line);
  addLines(headers);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.headerList);

  if (request.verb == "POST") {
    request.postBody = body;
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.postBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.postBody.size()));
  } else if (request.verb == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (request.verb != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
  }
}

// Drives the transfer until `ready` holds or it ends; false when it failed
// to get there: closed meanwhile, or silent for longer than the time-out.
template <class F>
bool Drive(TRequest& request, DWORD timeout, F ready) {
  for (;;) {
    if (request.closed) return false;
    int running = 0;
    curl_multi_perform(request.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(request.multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        request.done = true;
        request.result = message->data.result;
        Notify(request, INTERNET_STATUS_REQUEST_COMPLETE);
      }
    }
    if (ready() || request.done) return true;
    // Until the connection stands, the connect time-out is libcurl's.
    if (request.connected &&
        TClock::now() - request.lastActivity > std::chrono::milliseconds(timeout)) {
      request.done = true;
      request.result = CURLE_OPERATION_TIMEDOUT;
      return true;
    }
    curl_multi_poll(request.multi, nullptr, 0, 100, nullptr);
  }
}

std::once_flag curlInit;

}  // namespace

HINTERNET InternetOpen(const std::string& agent, DWORD accessType, const std::string& proxy,
                       const std::string& proxyBypass, DWORD flags) {
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
  return found->callback.exchange(callback);
}

HINTERNET InternetConnect(HINTERNET session, const std::string& host, INTERNET_PORT port,
                          const std::string& user, const std::string& password, DWORD service,
                          DWORD, std::uintptr_t context) {
  auto owner = Lookup<TSession>(session);
  if (!owner || service != INTERNET_SERVICE_HTTP || host.empty()) return nullptr;
  auto connection = std::make_shared<TConnection>();
  connection->session = owner;
  connection->host = host;
  connection->port = port != 0 ? port : INTERNET_DEFAULT_HTTP_PORT;
  connection->user = user;
  connection->password = password;
  connection->context = context;
  HINTERNET handle = Register(connection);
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
  request->user = owner->user;
  request->password = owner->password;
  request->context = context;
  request->easy = curl_easy_init();
  request->multi = curl_multi_init();
  if (request->easy == nullptr || request->multi == nullptr) return nullptr;
  HINTERNET handle = Register(request);
  Notify(*request, INTERNET_STATUS_HANDLE_CREATED, &handle, sizeof handle);
  return handle;
}

bool InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length) {
  auto request = Lookup<TRequest>(handle);
  if (!request || buffer == nullptr) return false;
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
  if (request->added) {
    curl_multi_remove_handle(request->multi, request->easy);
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
  request->lastActivity = TClock::now();
  if (curl_multi_add_handle(request->multi, request->easy) != CURLM_OK) return false;
  request->added = true;
  if (!Drive(*request, request->receiveTimeout, [&] { return request->headersFinal; }))
    return false;
  if (!request->headersFinal && request->done && request->result == CURLE_OK &&
      !request->block.empty()) {
    request->finalHeaders = request->block;
    request->headersFinal = true;
  }
  return request->headersFinal;
}

bool HttpQueryInfo(HINTERNET handle, DWORD infoLevel, char* buffer, DWORD& length) {
  auto request = Lookup<TRequest>(handle);
  if (!request || !request->headersFinal) return false;
  const auto& headers = request->finalHeaders;
  std::string value;
  auto header = [&](const char* name) {
    if (!HasHeader(headers, name)) return false;
    value = HeaderValue(headers, name);
    return true;
  };
  bool present = false;
  switch (infoLevel) {
    case HTTP_QUERY_STATUS_CODE:
      value = std::to_string(StatusOf(headers));
      present = true;
      break;
    case HTTP_QUERY_STATUS_TEXT: {
      const auto& line = headers.front();
      auto first = line.find(' ');
      auto second = first == std::string::npos ? first : line.find(' ', first + 1);
      value = second == std::string::npos ? "" : line.substr(second + 1);
      present = true;
      break;
    }
    case HTTP_QUERY_RAW_HEADERS_CRLF:
      for (const auto& line : headers) value += line + "\r\n";
      value += "\r\n";
      present = true;
      break;
    case HTTP_QUERY_CONTENT_TYPE:
      present = header("Content-Type");
      break;
    case HTTP_QUERY_CONTENT_LENGTH:
      present = header("Content-Length");
      break;
    case HTTP_QUERY_CONTENT_LANGUAGE:
      present = header("Content-Language");
      break;
    case HTTP_QUERY_CONTENT_ENCODING:
      present = header("Content-Encoding");
      break;
    case HTTP_QUERY_LOCATION:
      present = header("Location");
      break;
    case HTTP_QUERY_DATE:
      present = header("Date");
      break;
    case HTTP_QUERY_LAST_MODIFIED:
      present = header("Last-Modified");
      break;
    case HTTP_QUERY_EXPIRES:
      present = header("Expires");
      break;
    case HTTP_QUERY_WWW_AUTHENTICATE:
      present = header("WWW-Authenticate");
      break;
    case HTTP_QUERY_PROXY_AUTHENTICATE:
      present = header("Proxy-Authenticate");
      break;
    default:
      break;
  }
  if (!present) return false;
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
  request->readSize = toRead;
  if (!Drive(*request, request->receiveTimeout,
             [&] { return request->body.size() > request->bodyPos; })) {
    return false;
  }
  const std::size_t available = request->body.size() - request->bodyPos;
  if (available == 0) return request->result == CURLE_OK;
  read = static_cast<DWORD>(std::min<std::size_t>(available, toRead));
  std::memcpy(buffer, request->body.data() + request->bodyPos, read);
  request->bodyPos += read;
  if (request->bodyPos == request->body.size()) {
    request->body.clear();
    request->bodyPos = 0;
  }
  if (request->paused) {
    request->paused = false;
    curl_easy_pause(request->easy, CURLPAUSE_CONT);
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
    Registry().handles.erase(found);
  }
  Notify(*closing, INTERNET_STATUS_HANDLE_CLOSING, &handle, sizeof handle);
  closing->closed = true;
  // A call pending on the request from another thread wakes and fails.
  if (auto* request = dynamic_cast<TRequest*>(closing.get())) curl_multi_wakeup(request->multi);
  return true;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool Store(const std::string& part, char* buffer, DWORD& length) {
  if (buffer == nullptr) return true;
  if (part.size() + 1 > length) return false;
  std::memcpy(buffer, part.c_str(), part.size() + 1);
  length = static_cast<DWORD>(part.size());
  return true;
}

}  // namespace

bool InternetCrackUrl(const std::string& url, DWORD flags, URL_COMPONENTS& components) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0) return false;
  const std::string scheme = Lower(url.substr(0, schemeEnd));
  INTERNET_PORT port;
  if (scheme == "http") {
    port = INTERNET_DEFAULT_HTTP_PORT;
  } else if (scheme == "https") {
    port = INTERNET_DEFAULT_HTTPS_PORT;
  } else if (scheme == "ftp") {
    port = 21;
  } else {
    return false;
  }
  const std::string rest = url.substr(schemeEnd + 3);
  const auto authorityEnd = rest.find_first_of("/?#");
  std::string authority = rest.substr(0, authorityEnd);
  std::string tail = authorityEnd == std::string::npos ? "" : rest.substr(authorityEnd);
  std::string user, password;
  if (auto at = authority.rfind('@'); at != std::string::npos) {
    const std::string login = authority.substr(0, at);
    authority = authority.substr(at + 1);
    const auto colon = login.find(':');
    user = login.substr(0, colon);
    if (colon != std::string::npos) password = login.substr(colon + 1);
  }
  std::string host = authority;
  const auto portColon = authority.rfind(':');
  if (portColon != std::string::npos && authority.find(']', portColon) == std::string::npos) {
    host = authority.substr(0, portColon);
    const std::string digits = authority.substr(portColon + 1);
    if (!digits.empty()) {
      if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
      }
      const long value = std::stol(digits);
      if (value > 65535) return false;
      port = static_cast<INTERNET_PORT>(value);
    }
  }
  if (host.empty()) return false;
  const auto extraStart = tail.find_first_of("?#");
  std::string path = tail.substr(0, extraStart);
  std::string extra = extraStart == std::string::npos ? "" : tail.substr(extraStart);
  if (flags & ICU_ESCAPE) {
    user = Unescape(user);
    password = Unescape(password);
    path = Unescape(path);
    extra = Unescape(extra);
  }
  URL_COMPONENTS result = components;
  if (!Store(scheme, result.scheme, result.schemeLength) ||
      !Store(host, result.hostName, result.hostNameLength) ||
      !Store(user, result.userName, result.userNameLength) ||
      !Store(password, result.password, result.passwordLength) ||
      !Store(path, result.urlPath, result.urlPathLength) ||
      !Store(extra, result.extraInfo, result.extraInfoLength)) {
    return false;
  }
  result.port = port;
  components = result;
  return true;
}
