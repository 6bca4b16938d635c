#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tidewatch::inet {

// HTTP in the shape of the Windows Internet functions the HTTP component is
// written against: a session, a connection and a request handle; a send that
// returns once the final response headers are in; header queries; body reads
// of at most the caller's buffer. Realised over libcurl.

struct TInternetHandle;
using HINTERNET = TInternetHandle*;
using DWORD = std::uint32_t;
using INTERNET_PORT = std::uint16_t;

using INTERNET_STATUS_CALLBACK = void (*)(HINTERNET handle, std::uintptr_t context, DWORD status,
                                          const void* info, DWORD infoLength);

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_OFFLINE = 0x01000000;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
constexpr DWORD INTERNET_FLAG_NO_COOKIES = 0x00080000;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;
constexpr DWORD HTTP_ADDREQ_FLAG_ADD = 0x20000000;

constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_SEND_TIMEOUT = 5;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
constexpr DWORD INTERNET_OPTION_USERNAME = 28;
constexpr DWORD INTERNET_OPTION_PASSWORD = 29;
constexpr DWORD INTERNET_OPTION_PROXY_USERNAME = 43;
constexpr DWORD INTERNET_OPTION_PROXY_PASSWORD = 44;

constexpr DWORD HTTP_QUERY_CONTENT_TYPE = 1;
constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_CONTENT_LANGUAGE = 6;
constexpr DWORD HTTP_QUERY_DATE = 9;
constexpr DWORD HTTP_QUERY_EXPIRES = 10;
constexpr DWORD HTTP_QUERY_LAST_MODIFIED = 11;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_STATUS_TEXT = 20;
constexpr DWORD HTTP_QUERY_RAW_HEADERS_CRLF = 22;
constexpr DWORD HTTP_QUERY_CONTENT_ENCODING = 29;
constexpr DWORD HTTP_QUERY_LOCATION = 33;
constexpr DWORD HTTP_QUERY_WWW_AUTHENTICATE = 40;
constexpr DWORD HTTP_QUERY_PROXY_AUTHENTICATE = 41;

constexpr DWORD INTERNET_STATUS_RESOLVING_NAME = 10;
constexpr DWORD INTERNET_STATUS_NAME_RESOLVED = 11;
constexpr DWORD INTERNET_STATUS_CONNECTING_TO_SERVER = 20;
constexpr DWORD INTERNET_STATUS_CONNECTED_TO_SERVER = 21;
constexpr DWORD INTERNET_STATUS_SENDING_REQUEST = 30;
constexpr DWORD INTERNET_STATUS_REQUEST_SENT = 31;
constexpr DWORD INTERNET_STATUS_RECEIVING_RESPONSE = 40;
constexpr DWORD INTERNET_STATUS_RESPONSE_RECEIVED = 41;
constexpr DWORD INTERNET_STATUS_CLOSING_CONNECTION = 50;
constexpr DWORD INTERNET_STATUS_CONNECTION_CLOSED = 51;
constexpr DWORD INTERNET_STATUS_HANDLE_CREATED = 60;
constexpr DWORD INTERNET_STATUS_HANDLE_CLOSING = 70;
constexpr DWORD INTERNET_STATUS_REQUEST_COMPLETE = 100;
constexpr DWORD INTERNET_STATUS_REDIRECT = 110;

// Defaults of the time-outs, in milliseconds.
constexpr DWORD kDefaultConnectTimeout = 60000;
constexpr DWORD kDefaultReceiveTimeout = 30000;

HINTERNET InternetOpen(const std::string& agent, DWORD accessType, const std::string& proxy,
                       const std::string& proxyBypass, DWORD flags);
// Installed on a session; its connections and requests report through it
// with their own context value, and a handle of context 0 reports nothing.
INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET session,
                                                   INTERNET_STATUS_CALLBACK callback);
HINTERNET InternetConnect(HINTERNET session, const std::string& host, INTERNET_PORT port,
                          const std::string& user, const std::string& password, DWORD service,
                          DWORD flags, std::uintptr_t context);
HINTERNET HttpOpenRequest(HINTERNET connection, const std::string& verb,
                          const std::string& objectName, const std::string& version,
                          const std::string& referer, const std::vector<std::string>& acceptTypes,
                          DWORD flags, std::uintptr_t context);
bool InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length);
bool HttpAddRequestHeaders(HINTERNET request, const std::string& headers, DWORD modifiers);
// Sends (again, after an authentication round) and returns when the final
// response's headers are in; redirects among http and https are followed.
bool HttpSendRequest(HINTERNET request, const std::string& headers, const std::string& body);
// Copies the value and its NUL into `buffer`; false when the header is
// absent or does not fit (then `length` holds the size needed).
bool HttpQueryInfo(HINTERNET request, DWORD infoLevel, char* buffer, DWORD& length);
// Reads at most `toRead` body bytes; 0 read with true is the end of the body,
// false a broken transfer, a time-out or a handle closed meanwhile.
bool InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD& read);
// May be called from any thread; a call pending on the handle then fails.
bool InternetCloseHandle(HINTERNET handle);

// The time an HTTP date names, in seconds since 1970 UTC, read in any of the
// forms HTTP allows whatever the locale; false when the text names none.
bool InternetTimeToSystemTime(const std::string& text, std::time_t& time);

// URL splitting.
constexpr DWORD ICU_ESCAPE = 0x80000000;
struct URL_COMPONENTS {
  // Each buffer holds its part with a terminating NUL; a part that does not
  // fit fails the split.
  char* scheme = nullptr;
  DWORD schemeLength = 0;
  char* hostName = nullptr;
  DWORD hostNameLength = 0;
  INTERNET_PORT port = 0;
  char* userName = nullptr;
  DWORD userNameLength = 0;
  char* password = nullptr;
  DWORD passwordLength = 0;
  char* urlPath = nullptr;
  DWORD urlPathLength = 0;
  char* extraInfo = nullptr;
  DWORD extraInfoLength = 0;
};
bool InternetCrackUrl(const std::string& url, DWORD flags, URL_COMPONENTS& components);

}  // namespace tidewatch::inet
