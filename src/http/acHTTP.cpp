#include "http/acHTTP.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/SysUtils.h"
#include "http/acInet.h"
#include "platform/files/Files.h"
#include "platform/inet/WinInet.h"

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

  // The properties as the run started.
  std::string url, agent, acceptTypes, referer, postData, username, password;
  std::string outputFileName;
  bool hideOutputFile = false;
  bool useCache = true, useCookies = true, workOffline = false;
  TacHTTPAccessType accessType = atPreconfig;
  std::string proxyServer, proxyBypass;
  int proxyPort = 0;
  std::vector<std::string> addHeaders;
  int startRange = 0, endRange = 0;
  std::uint32_t connectTimeout = 0, receiveTimeout = 0, sendTimeout = 0;
  TacHTTPRequestMethod method = rmAutoDetect;
  std::size_t bufferSize = 4096;
  bool wantsHeaderInfo = false, wantsProgress = false, wantsPassword = false, wantsProxy = false;
  TacHTTPStatusChangeEvent onStatusChange;
  TacHTTPRedirected onRedirected;
  TacHTTPCheckOutputEvent onCheckOutput;
  TObject* sender = nullptr;
  std::atomic<bool> abandoned{false};

  // The run's results.
  int statusCode = -1;
  bool succeeded = false;
  bool continueDownload = true;
  bool tryAgain = false;
  bool writeFailed = false;
  bool readFailed = false;
  std::string contentType;
  int dataSize = 0;
  std::uint32_t bytesRead = 0;
  std::uint64_t startTick = 0;
  std::string proxyUsername, proxyPassword;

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
  if (!Query(request, level, text)) return 0;
  std::tm parts{};
  for (const char* format :
       {"%a, %d %b %Y %H:%M:%S", "%A, %d-%b-%y %H:%M:%S", "%a %b %d %H:%M:%S %Y"}) {
    parts = std::tm{};
    if (strptime(text.c_str(), format, &parts) != nullptr) {
      const std::time_t seconds = timegm(&parts);
      return static_cast<double>(seconds) / 86400.0 + 25569.0;
    }
  }
  return 0;
}

void StatusCallback(HINTERNET, std::uintptr_t context, DWORD status, const void* info,
                    DWORD infoLength) {
  auto& run = *reinterpret_cast<THTTPRun*>(context);
  if (run.abandoned) return;
  run.onStatusChange(run.sender, static_cast<int>(status), StatusText(static_cast<int>(status)));
  if (status == INTERNET_STATUS_REDIRECT && info != nullptr && infoLength > 0) {
    run.onRedirected(run.sender, std::string(static_cast<const char*>(info), infoLength - 1));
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
    : TacLoginComponent(owner),
      proxy_(new TacHTTPProxy),
      range_(new TacHTTPRange),
      timeouts_(new TacHTTPTimeouts),
      thread_(new TacCustomThread(this)) {
  thread_->SetOnException([this] { OnAnyError(this); });
}

TacCustomHTTP::~TacCustomHTTP() {
  AbortTransfer();
  delete timeouts_;
  delete range_;
  delete proxy_;
  delete thread_;
}

bool TacCustomHTTP::Busy() const {
  return thread_->Running();
}

bool TacCustomHTTP::StartTransfer() {
  if (Busy()) return false;
  auto run = std::make_shared<THTTPRun>();
  run->url = URL;
  run->agent = Agent;
  run->acceptTypes = AcceptTypes;
  run->referer = Referer;
  run->postData = POSTData;
  run->username = Username;
  run->password = Password;
  run->outputFileName = OutputFileName;
  run->hideOutputFile = HideOutputFile;
  run->useCache = UseCache;
  run->useCookies = UseCookies;
  run->workOffline = WorkOffline;
  run->accessType = proxy_->AccessType;
  run->proxyServer = proxy_->ProxyServer;
  run->proxyPort = proxy_->ProxyPort;
  run->proxyBypass = proxy_->ProxyBypass;
  run->addHeaders = AddHeaders;
  run->startRange = range_->StartRange;
  run->endRange = range_->EndRange;
  run->connectTimeout = timeouts_->ConnectTimeout;
  run->receiveTimeout = timeouts_->ReceiveTimeout;
  run->sendTimeout = timeouts_->SendTimeout;
  run->method = RequestMethod;
  run->bufferSize = static_cast<std::size_t>(std::max(TransferBufferSize, 255));
  run->wantsHeaderInfo = static_cast<bool>(OnHeaderInfo);
  run->wantsProgress = static_cast<bool>(OnProgress);
  run->wantsPassword = static_cast<bool>(OnPasswordRequest);
  run->wantsProxy = static_cast<bool>(OnProxyAuthenticationRequest);
  run->onStatusChange = OnStatusChange;
  run->onRedirected = OnRedirected;
  run->onCheckOutput = OnCheckOutput;
  run->sender = this;
  run->proxyUsername = proxyUsername_;
  run->proxyPassword = proxyPassword_;
  run_ = run;
  succeeded_ = false;
  // The run handler holds the run, never the component; the completion
  // finishes its own run, whichever run is the latest by then.
  thread_->SetOnExecute([this, run] { Transfer(this, run); });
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

void TacCustomHTTP::Transfer(TacCustomHTTP* self, const std::shared_ptr<THTTPRun>& shared) {
  THTTPRun& run = *shared;
  // Step 1.
  run.statusCode = -1;
  run.contentType.clear();
  run.startTick = TickCount();
  run.continueDownload = true;

  // Step 2.
  std::string scheme, host, user, password, path, extra;
  std::uint16_t port = 0;
  SplitURL(run.url, scheme, host, port, user, password, path, extra);
  if (user.empty()) user = run.username;
  if (password.empty()) password = run.password;

  // Step 3.
  const DWORD accessType = run.accessType == atDirect     ? INTERNET_OPEN_TYPE_DIRECT
                           : run.accessType == atUseProxy ? INTERNET_OPEN_TYPE_PROXY
                                                          : INTERNET_OPEN_TYPE_PRECONFIG;
  const bool named = run.accessType == atUseProxy;
  run.session = InternetOpen(
      run.agent, accessType, named ? run.proxyServer + ":" + std::to_string(run.proxyPort) : "",
      named ? run.proxyBypass : "", run.workOffline ? INTERNET_FLAG_OFFLINE : 0);
  run.succeeded = run.session != nullptr;
  if (!run.succeeded || run.abandoned) return;
  InternetSetStatusCallback(run.session, &StatusCallback);

  // Step 4: the run stands in for the component as the context value.
  run.connection = InternetConnect(run.session, host, port, user, password, INTERNET_SERVICE_HTTP,
                                   0, reinterpret_cast<std::uintptr_t>(&run));
  run.succeeded = run.connection != nullptr;
  if (!run.succeeded) return;

  // Step 5.
  const bool post = run.method == rmPOST || (run.method == rmAutoDetect && !run.postData.empty());
  DWORD flags = scheme == "https" ? INTERNET_FLAG_SECURE : 0;
  if (!run.useCache) {
    flags |= INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
  }
  if (!run.useCookies) flags |= INTERNET_FLAG_NO_COOKIES;
  run.request = HttpOpenRequest(run.connection, post ? "POST" : "GET", path + extra, "",
                                run.referer, {run.acceptTypes}, flags, 0);
  run.succeeded = run.request != nullptr;
  if (!run.succeeded) return;
  HINTERNET request = run.request;

  // Step 6.
  auto setNumber = [&](DWORD option, std::uint32_t value) {
    if (value != 0) InternetSetOption(request, option, &value, sizeof value);
  };
  setNumber(INTERNET_OPTION_CONNECT_TIMEOUT, run.connectTimeout);
  setNumber(INTERNET_OPTION_RECEIVE_TIMEOUT, run.receiveTimeout);
  setNumber(INTERNET_OPTION_SEND_TIMEOUT, run.sendTimeout);

  // Step 7.
  std::string headers;
  for (const auto& line : run.addHeaders) headers += line + "\r\n";
  if (run.startRange != 0 || run.endRange != 0) {
    headers += "RANGE: bytes=" + std::to_string(run.startRange) + "-" +
               (run.endRange != 0 ? std::to_string(run.endRange) : "") + "\r\n";
  }
  if (!headers.empty()) {
    run.succeeded = HttpAddRequestHeaders(request, headers, HTTP_ADDREQ_FLAG_ADD);
    if (!run.succeeded) return;
  }

  // Steps 8 to 10: send, and again while an authentication handler asks.
  auto setText = [&](DWORD option, const std::string& value) {
    InternetSetOption(request, option, value.data(), static_cast<DWORD>(value.size()));
  };
  do {
    run.tryAgain = false;
    run.succeeded =
        post ? HttpSendRequest(request, "Content-Type: application/x-www-form-urlencoded",
                               run.postData)
             : HttpSendRequest(request, "", "");
    if (!run.succeeded) return;
    std::string status;
    if (Query(request, HTTP_QUERY_STATUS_CODE, status)) run.statusCode = DecimalOf(status);
    if (run.statusCode == 401 && run.wantsPassword) {
      std::string authenticate;
      const std::string realm =
          Query(request, HTTP_QUERY_WWW_AUTHENTICATE, authenticate) ? RealmOf(authenticate) : "";
      OnMain([&] {
        self->TakeResults(run);
        self->OnPasswordRequest(self, realm, run.tryAgain);
        run.username = self->Username;
        run.password = self->Password;
      });
      setText(INTERNET_OPTION_USERNAME, run.username);
      setText(INTERNET_OPTION_PASSWORD, run.password);
    } else if (run.statusCode == 407 && run.wantsProxy) {
      OnMain([&] {
        self->TakeResults(run);
        self->OnProxyAuthenticationRequest(self, self->proxyUsername_, self->proxyPassword_,
                                           run.tryAgain);
        run.proxyUsername = self->proxyUsername_;
        run.proxyPassword = self->proxyPassword_;
      });
      setText(INTERNET_OPTION_PROXY_USERNAME, run.proxyUsername);
      setText(INTERNET_OPTION_PROXY_PASSWORD, run.proxyPassword);
    }
  } while (run.tryAgain && !run.abandoned);

  // Step 11.
  Query(request, HTTP_QUERY_CONTENT_TYPE, run.contentType);
  std::string length;
  const bool hasLength = Query(request, HTTP_QUERY_CONTENT_LENGTH, length);
  run.dataSize = hasLength ? DecimalOf(length) : 0;
  run.succeeded = hasLength;

  // Step 12.
  if (run.wantsHeaderInfo) {
    std::string raw, language, encoding, location;
    Query(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw);
    Query(request, HTTP_QUERY_CONTENT_LANGUAGE, language);
    Query(request, HTTP_QUERY_CONTENT_ENCODING, encoding);
    Query(request, HTTP_QUERY_LOCATION, location);
    const TDateTime date = HttpDate(request, HTTP_QUERY_DATE);
    const TDateTime lastModified = HttpDate(request, HTTP_QUERY_LAST_MODIFIED);
    const TDateTime expires = HttpDate(request, HTTP_QUERY_EXPIRES);
    OnMain([&] {
      self->TakeResults(run);
      self->OnHeaderInfo(self, raw, run.contentType, language, encoding, location, run.dataSize,
                         date, lastModified, expires, run.continueDownload);
      // A handler may point the body elsewhere before it arrives.
      run.outputFileName = self->OutputFileName;
      run.hideOutputFile = self->HideOutputFile;
    });
    if (!run.continueDownload) return;
  }

  // Step 13. The body of an output file goes to a temporary file beside it,
  // which only a successful run puts in its place; a 200 answer without a
  // length goes there too.
  const bool toFile = !run.outputFileName.empty() && (hasLength || run.statusCode == 200);
  if (toFile) {
    std::string temporary;
    const int fd = CreateTemporaryBeside(run.outputFileName, temporary);
    if (fd < 0) {
      // As when the output file cannot be created: OnAnyError alone.
      run.succeeded = true;
      return;
    }
    run.tempPath = temporary;
    try {
      run.body = std::make_unique<TFileStream>(fd);
    } catch (const Exception&) {
      run.succeeded = true;
      return;
    }
    run.bodyIsFile = true;
  } else {
    auto memory = std::make_unique<TMemoryStream>();
    if (hasLength) memory->SetSize(run.dataSize);
    run.body = std::move(memory);
  }

  // Step 14.
  run.bytesRead = 0;
  run.buffer.assign(run.bufferSize, '\0');
  for (;;) {
    DWORD read = 0;
    // A body that ends in a read error is cut off, whatever its length says.
    if (!InternetReadFile(request, run.buffer.data(), static_cast<DWORD>(run.buffer.size()),
                          read)) {
      run.readFailed = true;
      break;
    }
    if (read == 0) break;
    try {
      run.body->Write(run.buffer.data(), read);
    } catch (const Exception&) {
      run.writeFailed = true;
      break;
    }
    run.bytesRead += read;
    if (run.wantsProgress) {
      const auto progress =
          ComputeProgress(run.dataSize, run.bytesRead, TickCount() - run.startTick);
      OnMain([&] {
        self->TakeResults(run);
        self->OnProgress(self, run.contentType, run.dataSize, static_cast<int>(run.bytesRead),
                         progress.ElapsedTime, progress.EstimatedTimeLeft, progress.PercentsDone,
                         progress.TransferRate, run.body.get());
      });
    }
  }

  // Step 15.
  run.succeeded = run.statusCode == 200 && !run.writeFailed && !run.readFailed;
  if (run.succeeded && run.dataSize != 0) {
    run.succeeded = static_cast<std::uint32_t>(run.dataSize) == run.bytesRead;
  }
  // The file is closed, checked and moved into place here, not on the main
  // thread: a rename over an existing file can wait on the disk for a good
  // while. A body the check refuses is as good as cut off.
  if (run.succeeded && run.bodyIsFile && !run.abandoned) {
    if (!static_cast<TFileStream*>(run.body.get())->Close()) return;
    bool accepted = true;
    if (run.onCheckOutput) {
      try {
        run.onCheckOutput(run.sender, run.tempPath, accepted);
      } catch (...) {
        // A check that could not run vouches for nothing.
        accepted = false;
      }
    }
    run.succeeded = accepted;
    run.committed =
        accepted && std::rename(run.tempPath.c_str(), ResolvePath(run.outputFileName).c_str()) == 0;
    if (run.committed) run.tempPath.clear();
  }
}

void TacCustomHTTP::Completion(THTTPRun& finished) {
  // Kept alive until the handlers below are done with it.
  auto run = finished.shared_from_this();
  TakeResults(*run);
  // Step 1, and whatever happens in the handlers below, the stream and the
  // temporary file go at the end.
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
