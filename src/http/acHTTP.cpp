#include "http/acHTTP.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/SysUtils.h"
#include "http/acInet.h"
#include "platform/files/Files.h"
#include "platform/inet/WinInet.h"

namespace tidewatch {

using namespace win;
using namespace inet;

// What one run works on. The worker touches nothing else of the component
// outside the calls it hands to the main thread, so a run that was aborted
// can end on its own after the component has moved on or is gone.
struct THTTPRun : std::enable_shared_from_this<THTTPRun> {
  ~THTTPRun() {
    CloseHandles();
    body.reset();
    if (!tempPath.empty()) std::remove(tempPath.c_str());
  }

  void CloseHandles() {
    for (auto* handle : {&request, &connection, &session}) {
      if (HINTERNET h = handle->exchange(nullptr)) InternetCloseHandle(h);
    }
  }

  // The transfer, on the worker. Each step that can fail says whether the
  // run goes on; `succeeded` then tells the completion what went wrong.
  void Transfer();
  void Begin();
  void SplitTarget();
  bool OpenSession();
  bool Connect();
  bool OpenRequest();
  void SetTimeouts();
  bool AddExtraHeaders();
  bool SendUntilAnswered();
  void AskForLogin();
  void ReadLengthAndType();
  bool ReportHeaderInfo();
  bool OpenBody();
  void ReadBody();
  void Judge();
  void PutOutputInPlace();

  // Touched on the main thread only; the worker's own events merely name it
  // as their sender.
  TacCustomHTTP* component = nullptr;
  TacHTTPSettings settings;
  std::string username, password;
  std::string proxyUsername, proxyPassword;
  bool wantsHeaderInfo = false, wantsProgress = false, wantsPassword = false, wantsProxy = false;
  TacHTTPStatusChangeEvent onStatusChange;
  TacHTTPRedirected onRedirected;
  TacHTTPCheckOutputEvent onCheckOutput;
  std::atomic<bool> abandoned{false};

  // Where the URL leads.
  std::string scheme, host, object;
  std::uint16_t port = 0;
  bool post = false;

  // The run's results.
  int statusCode = -1;
  bool succeeded = false;
  bool continueDownload = true;
  bool tryAgain = false;
  bool hasLength = false;
  bool writeFailed = false;
  bool readFailed = false;
  std::string contentType;
  int dataSize = 0;
  std::uint32_t bytesRead = 0;
  std::uint64_t startTick = 0;

  std::atomic<HINTERNET> session{nullptr}, connection{nullptr}, request{nullptr};
  std::vector<char> buffer;
  std::unique_ptr<TStream> body;
  bool bodyIsFile = false;
  std::string tempPath;
  // The body reached its output file, or failed to, on the worker.
  bool committed = false;
};

namespace {

std::uint64_t TickCount() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

int DecimalOf(const std::string& text) {
  if (text.empty() || text.size() > 10 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  const long long value = std::stoll(text);
  return value > 2147483647 ? 0 : static_cast<int>(value);
}

// Every header query reads into a 4096-byte buffer; a value that does not
// fit counts as absent.
bool Query(HINTERNET request, DWORD level, std::string& value) {
  char buffer[4096];
  DWORD length = sizeof buffer;
  if (!HttpQueryInfo(request, level, buffer, length)) return false;
  value.assign(buffer, length);
  return true;
}

TDateTime HttpDate(HINTERNET request, DWORD level) {
  std::string text;
  std::time_t seconds = 0;
  if (!Query(request, level, text) || !InternetTimeToSystemTime(text, seconds)) return 0;
  return static_cast<double>(seconds) / 86400.0 + 25569.0;
}

void StatusCallback(HINTERNET, std::uintptr_t context, DWORD status, const void* info,
                    DWORD infoLength) {
  auto& run = *reinterpret_cast<THTTPRun*>(context);
  if (run.abandoned) return;
  run.onStatusChange(run.component, static_cast<int>(status), StatusText(static_cast<int>(status)));
  if (status == INTERNET_STATUS_REDIRECT && info != nullptr && infoLength > 0) {
    run.onRedirected(run.component, std::string(static_cast<const char*>(info), infoLength - 1));
  }
}

// Runs `method` on the main thread for the worker running this transfer.
void OnMain(const TacThreadMethod& method) {
  TacEventThread::Current()->Synchronize(method);
}

}  // namespace

std::string StatusText(int statusCode) {
  switch (statusCode) {
    case 10:
      return "Resolving name";
    case 11:
      return "Name resolved";
    case 20:
      return "Connecting to server";
    case 21:
      return "Connected";
    case 30:
      return "Sending Request";
    case 31:
      return "Request sent";
    case 40:
      return "Receiving response";
    case 41:
      return "Response received";
    case 42:
      return "CTL Response received";
    case 43:
      return "Prefetch";
    case 50:
      return "Closing connection";
    case 51:
      return "Connection closed";
    case 60:
      return "Handle created";
    case 70:
      return "Handle closing";
    case 100:
      return "Request complete";
    case 110:
      return "Redirect";
    case 120:
      return "Intermediate response";
    case 200:
      return "State change";
    default:
      return "Unknown status";
  }
}

std::string RealmOf(const std::string& authenticate) {
  const auto start = authenticate.find("=\"");
  if (start == std::string::npos) return authenticate;
  if (authenticate.size() < start + 3) return {};
  return authenticate.substr(start + 2, authenticate.size() - 1 - (start + 2));
}

TacHTTPProgress ComputeProgress(int dataSize, std::uint32_t bytesRead, std::uint64_t elapsedMs) {
  TacHTTPProgress progress;
  const auto size = static_cast<std::uint32_t>(dataSize);
  if (dataSize != 0) {
    progress.PercentsDone = static_cast<std::uint8_t>(
        static_cast<long long>(std::nearbyint(static_cast<double>(bytesRead) * 100.0 / dataSize)));
  }
  const auto elapsed = static_cast<std::uint32_t>(elapsedMs / 1000);
  progress.ElapsedTime = static_cast<int>(elapsed);
  const double whole = bytesRead == 0 ? 0.0 : static_cast<double>(size) / bytesRead * elapsed;
  progress.EstimatedTimeLeft = static_cast<int>(static_cast<long long>(std::nearbyint(whole)) -
                                                static_cast<long long>(elapsed));
  progress.TransferRate = static_cast<float>(bytesRead) / 1024.0f;
  if (elapsed != 0) progress.TransferRate /= static_cast<float>(elapsed);
  return progress;
}

TacCustomHTTP::TacCustomHTTP(TComponent* owner)
    : TacLoginComponent(owner), thread_(new TacCustomThread(this)) {
  thread_->SetOnException([this] { OnAnyError(this); });
}

TacCustomHTTP::~TacCustomHTTP() {
  AbortTransfer();
  delete thread_;
}

bool TacCustomHTTP::Busy() const {
  return thread_->Running();
}

bool TacCustomHTTP::StartTransfer() {
  if (Busy()) return false;
  auto run = std::make_shared<THTTPRun>();
  run->component = this;
  run->settings = static_cast<const TacHTTPSettings&>(*this);
  run->username = Username;
  run->password = Password;
  run->proxyUsername = proxyUsername_;
  run->proxyPassword = proxyPassword_;
  run->wantsHeaderInfo = static_cast<bool>(OnHeaderInfo);
  run->wantsProgress = static_cast<bool>(OnProgress);
  run->wantsPassword = static_cast<bool>(OnPasswordRequest);
  run->wantsProxy = static_cast<bool>(OnProxyAuthenticationRequest);
  run->onStatusChange = OnStatusChange;
  run->onRedirected = OnRedirected;
  run->onCheckOutput = OnCheckOutput;
  run_ = run;
  succeeded_ = false;
  // The run handler holds the run, never the component; the completion
  // finishes its own run, whichever run is the latest by then.
  thread_->SetOnExecute([run] { run->Transfer(); });
  thread_->SetOnFinish([this, weak = std::weak_ptr<THTTPRun>(run)](TacCustomThread*) {
    if (auto finished = weak.lock()) Completion(*finished);
  });
  thread_->Start();
  return true;
}

void TacCustomHTTP::AbortTransfer() {
  if (Busy()) {
    thread_->Stop();
    // The fresh worker must not keep the stopped run alive.
    thread_->SetOnExecute({});
    if (!IsDestroying()) OnAborted(this);
  }
  if (auto run = std::exchange(run_, nullptr)) {
    // The stopped worker may still be inside a call on these handles:
    // closing them makes that call fail, and the run's buffer, stream and
    // temporary file go when the worker lets go of the run.
    run->abandoned = true;
    if (run->body) run->body->SetPosition(0);
    run->CloseHandles();
  }
}

void TacCustomHTTP::TakeResults(const THTTPRun& run) {
  statusCode_ = run.statusCode;
  contentType_ = run.contentType;
  dataSize_ = run.dataSize;
  bytesRead_ = run.bytesRead;
}

void THTTPRun::Transfer() {
  Begin();
  SplitTarget();
  if (!OpenSession() || !Connect() || !OpenRequest()) return;
  SetTimeouts();
  if (!AddExtraHeaders() || !SendUntilAnswered()) return;
  ReadLengthAndType();
  if (wantsHeaderInfo && !ReportHeaderInfo()) return;
  if (!OpenBody()) return;
  ReadBody();
  Judge();
  // Closed, checked and moved into place here, not on the main thread: a
  // rename over an existing file can wait on the disk for a good while.
  if (succeeded && bodyIsFile && !abandoned) PutOutputInPlace();
}

void THTTPRun::Begin() {
  statusCode = -1;
  contentType.clear();
  startTick = TickCount();
  continueDownload = true;
}

// A URL that cannot be split leaves the host empty, and the run fails to
// connect.
void THTTPRun::SplitTarget() {
  std::string user, pass, path, extra;
  SplitURL(settings.URL, scheme, host, port, user, pass, path, extra);
  if (!user.empty()) username = user;
  if (!pass.empty()) password = pass;
  object = path + extra;
}

bool THTTPRun::OpenSession() {
  const auto& proxy = settings.ProxySettings;
  const DWORD accessType = proxy.AccessType == atDirect     ? INTERNET_OPEN_TYPE_DIRECT
                           : proxy.AccessType == atUseProxy ? INTERNET_OPEN_TYPE_PROXY
                                                            : INTERNET_OPEN_TYPE_PRECONFIG;
  const bool named = proxy.AccessType == atUseProxy;
  session = InternetOpen(settings.Agent, accessType,
                         named ? proxy.ProxyServer + ":" + std::to_string(proxy.ProxyPort) : "",
                         named ? proxy.ProxyBypass : "",
                         settings.WorkOffline ? INTERNET_FLAG_OFFLINE : 0);
  succeeded = session != nullptr;
  if (!succeeded || abandoned) return false;
  InternetSetStatusCallback(session, &StatusCallback);
  return true;
}

// The run stands in for the component as the context value.
bool THTTPRun::Connect() {
  connection = InternetConnect(session, host, port, username, password, INTERNET_SERVICE_HTTP, 0,
                               reinterpret_cast<std::uintptr_t>(this));
  succeeded = connection != nullptr;
  return succeeded;
}

bool THTTPRun::OpenRequest() {
  post = settings.RequestMethod == rmPOST ||
         (settings.RequestMethod == rmAutoDetect && !settings.POSTData.empty());
  DWORD flags = scheme == "https" ? INTERNET_FLAG_SECURE : 0;
  if (!settings.UseCache) {
    flags |= INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
  }
  if (!settings.UseCookies) flags |= INTERNET_FLAG_NO_COOKIES;
  request = HttpOpenRequest(connection, post ? "POST" : "GET", object, "", settings.Referer,
                            {settings.AcceptTypes}, flags, 0);
  succeeded = request != nullptr;
  return succeeded;
}

void THTTPRun::SetTimeouts() {
  auto set = [&](DWORD option, std::uint32_t value) {
    if (value != 0) InternetSetOption(request, option, &value, sizeof value);
  };
  const auto& timeouts = settings.TimeoutSettings;
  set(INTERNET_OPTION_CONNECT_TIMEOUT, timeouts.ConnectTimeout);
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, timeouts.ReceiveTimeout);
  set(INTERNET_OPTION_SEND_TIMEOUT, timeouts.SendTimeout);
}

bool THTTPRun::AddExtraHeaders() {
  std::string headers;
  for (const auto& line : settings.AddHeaders) headers += line + "\r\n";
  const auto& range = settings.RangeSettings;
  if (range.StartRange != 0 || range.EndRange != 0) {
    headers += "RANGE: bytes=" + std::to_string(range.StartRange) + "-" +
               (range.EndRange != 0 ? std::to_string(range.EndRange) : "") + "\r\n";
  }
  if (headers.empty()) return true;
  succeeded = HttpAddRequestHeaders(request, headers, HTTP_ADDREQ_FLAG_ADD);
  return succeeded;
}

// Sends, and again for as long as an authentication handler asks to.
bool THTTPRun::SendUntilAnswered() {
  do {
    tryAgain = false;
    succeeded = post ? HttpSendRequest(request, "Content-Type: application/x-www-form-urlencoded",
                                       settings.POSTData)
                     : HttpSendRequest(request, "", "");
    if (!succeeded) return false;
    std::string status;
    if (Query(request, HTTP_QUERY_STATUS_CODE, status)) statusCode = DecimalOf(status);
    AskForLogin();
  } while (tryAgain && !abandoned);
  return true;
}

void THTTPRun::AskForLogin() {
  auto setText = [&](DWORD option, const std::string& value) {
    InternetSetOption(request, option, value.data(), static_cast<DWORD>(value.size()));
  };
  TacCustomHTTP* self = component;
  if (statusCode == 401 && wantsPassword) {
    std::string authenticate;
    const std::string realm =
        Query(request, HTTP_QUERY_WWW_AUTHENTICATE, authenticate) ? RealmOf(authenticate) : "";
    OnMain([&] {
      self->TakeResults(*this);
      self->OnPasswordRequest(self, realm, tryAgain);
      username = self->Username;
      password = self->Password;
    });
    setText(INTERNET_OPTION_USERNAME, username);
    setText(INTERNET_OPTION_PASSWORD, password);
  } else if (statusCode == 407 && wantsProxy) {
    OnMain([&] {
      self->TakeResults(*this);
      self->OnProxyAuthenticationRequest(self, self->proxyUsername_, self->proxyPassword_,
                                         tryAgain);
      proxyUsername = self->proxyUsername_;
      proxyPassword = self->proxyPassword_;
    });
    setText(INTERNET_OPTION_PROXY_USERNAME, proxyUsername);
    setText(INTERNET_OPTION_PROXY_PASSWORD, proxyPassword);
  }
}

void THTTPRun::ReadLengthAndType() {
  Query(request, HTTP_QUERY_CONTENT_TYPE, contentType);
  std::string length;
  hasLength = Query(request, HTTP_QUERY_CONTENT_LENGTH, length);
  dataSize = hasLength ? DecimalOf(length) : 0;
  succeeded = hasLength;
}

// Whether the handler lets the body come.
bool THTTPRun::ReportHeaderInfo() {
  std::string raw, language, encoding, location;
  Query(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw);
  Query(request, HTTP_QUERY_CONTENT_LANGUAGE, language);
  Query(request, HTTP_QUERY_CONTENT_ENCODING, encoding);
  Query(request, HTTP_QUERY_LOCATION, location);
  const TDateTime date = HttpDate(request, HTTP_QUERY_DATE);
  const TDateTime lastModified = HttpDate(request, HTTP_QUERY_LAST_MODIFIED);
  const TDateTime expires = HttpDate(request, HTTP_QUERY_EXPIRES);
  TacCustomHTTP* self = component;
  OnMain([&] {
    self->TakeResults(*this);
    self->OnHeaderInfo(self, raw, contentType, language, encoding, location, dataSize, date,
                       lastModified, expires, continueDownload);
    // A handler may point the body elsewhere before it arrives.
    settings.OutputFileName = self->OutputFileName;
  });
  return continueDownload;
}

// The body of an output file goes to a temporary file beside it, which only
// a successful run puts in its place; a 200 answer without a length goes
// there too.
bool THTTPRun::OpenBody() {
  const bool toFile = !settings.OutputFileName.empty() && (hasLength || statusCode == 200);
  if (!toFile) {
    auto memory = std::make_unique<TMemoryStream>();
    if (hasLength) memory->SetSize(dataSize);
    body = std::move(memory);
    return true;
  }
  std::string temporary;
  const int fd = CreateTemporaryBeside(settings.OutputFileName, temporary);
  if (fd >= 0) {
    tempPath = temporary;
    try {
      body = std::make_unique<TFileStream>(fd);
      bodyIsFile = true;
      return true;
    } catch (const Exception&) {
    }
  }
  // As when the output file cannot be created: OnAnyError alone.
  succeeded = true;
  return false;
}

void THTTPRun::ReadBody() {
  bytesRead = 0;
  buffer.assign(static_cast<std::size_t>(std::max(settings.TransferBufferSize, 255)), '\0');
  TacCustomHTTP* self = component;
  for (;;) {
    DWORD read = 0;
    // A body that ends in a read error is cut off, whatever its length says.
    if (!InternetReadFile(request, buffer.data(), static_cast<DWORD>(buffer.size()), read)) {
      readFailed = true;
      return;
    }
    if (read == 0) return;
    try {
      body->Write(buffer.data(), read);
    } catch (const Exception&) {
      writeFailed = true;
      return;
    }
    bytesRead += read;
    if (wantsProgress) {
      const auto progress = ComputeProgress(dataSize, bytesRead, TickCount() - startTick);
      OnMain([&] {
        self->TakeResults(*this);
        self->OnProgress(self, contentType, dataSize, static_cast<int>(bytesRead),
                         progress.ElapsedTime, progress.EstimatedTimeLeft, progress.PercentsDone,
                         progress.TransferRate, body.get());
      });
    }
  }
}

void THTTPRun::Judge() {
  succeeded = statusCode == 200 && !writeFailed && !readFailed;
  if (succeeded && dataSize != 0) succeeded = static_cast<std::uint32_t>(dataSize) == bytesRead;
}

// A body the check refuses is as good as cut off.
void THTTPRun::PutOutputInPlace() {
  if (!static_cast<TFileStream*>(body.get())->Close()) return;
  bool accepted = true;
  if (onCheckOutput) {
    try {
      onCheckOutput(component, tempPath, accepted);
    } catch (...) {
      // A check that could not run vouches for nothing.
      accepted = false;
    }
  }
  succeeded = accepted;
  committed =
      accepted && std::rename(tempPath.c_str(), ResolvePath(settings.OutputFileName).c_str()) == 0;
  if (committed) tempPath.clear();
}

void TacCustomHTTP::Completion(THTTPRun& finished) {
  // Kept alive until the handlers below are done with it.
  auto run = finished.shared_from_this();
  TakeResults(*run);
  // The handles go now; the stream and the temporary file go at the end,
  // whatever happens in the handlers below.
  run->buffer = {};
  if (run->body) run->body->SetPosition(0);
  run->CloseHandles();
  struct TRelease {
    std::shared_ptr<THTTPRun>& run;
    ~TRelease() {
      run->body.reset();
      if (!run->tempPath.empty()) std::remove(run->tempPath.c_str());
      run->tempPath.clear();
    }
  } release{run};

  if (run->continueDownload) {
    if (run->succeeded) {
      if (!run->body) {
        OnAnyError(this);
        return;
      }
      if (run->bodyIsFile && !run->committed) {
        OnAnyError(this);
        return;
      }
      succeeded_ = true;
      OnDone(this, run->contentType, static_cast<int>(run->bytesRead),
             run->bodyIsFile ? nullptr : run->body.get());
    } else {
      OnAnyError(this);
      if (run->statusCode == 200) {
        OnConnLost(this, run->contentType, run->dataSize, static_cast<int>(run->bytesRead),
                   run->body.get());
      } else if (run->statusCode == -1) {
        OnHostUnreachable(this);
      } else {
        OnHTTPError(this, run->statusCode, run->body.get());
      }
    }
  } else {
    OnDoneInterrupted(this);
  }
}

}  // namespace tidewatch
