#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Events.h"
#include "app/Streams.h"
#include "app/acComponent.h"
#include "http/acThread.h"

namespace tidewatch {

using TDateTime = double;  // days since 1899-12-30, the time of day as the fraction

enum TacHTTPAccessType { atPreconfig, atDirect, atUseProxy };
enum TacHTTPRequestMethod { rmAutoDetect, rmGET, rmPOST };
using TauBufferSize = int;  // 255 .. 2147483647

struct TacHTTPProxy {
  TacHTTPAccessType AccessType = atPreconfig;
  int ProxyPort = 8080;
  std::string ProxyServer;
  std::string ProxyBypass = "127.0.0.1;";
};

struct TacHTTPRange {
  int StartRange = 0;
  int EndRange = 0;
};

struct TacHTTPTimeouts {
  std::uint32_t ConnectTimeout = 0;
  std::uint32_t ReceiveTimeout = 0;
  std::uint32_t SendTimeout = 0;
};

// The properties a transfer works with; each run takes a copy as it starts.
struct TacHTTPSettings {
  std::string AcceptTypes = "text/html, */*";
  std::vector<std::string> AddHeaders;
  std::string Agent = "Tidewatch HTTP Component (components.tidewatch.example)";
  std::string URL;
  bool UseCache = true;
  bool UseCookies = true;
  std::string OutputFileName;
  std::string POSTData;
  std::string Referer;
  TacHTTPRequestMethod RequestMethod = rmAutoDetect;
  TauBufferSize TransferBufferSize = 4096;
  bool WorkOffline = false;
  TacHTTPProxy ProxySettings;
  TacHTTPRange RangeSettings;
  TacHTTPTimeouts TimeoutSettings;
};

using TacHTTPStatusChangeEvent = TEvent<TObject*, int, const std::string&>;
using TacHTTPRedirected = TEvent<TObject*, const std::string&>;
using TacHTTPPasswordRequestEvent = TEvent<TObject*, const std::string&, bool&>;
using TacHTTPProxyAuthenticationEvent = TEvent<TObject*, std::string&, std::string&, bool&>;
using TacHTTPHeaderInfoEvent =
    TEvent<TObject*, const std::string& /*RawHeadersCRLF*/, const std::string& /*ContentType*/,
           const std::string& /*ContentLanguage*/, const std::string& /*ContentEncoding*/,
           const std::string& /*Location*/, int /*ContentLength*/, TDateTime /*Date*/,
           TDateTime /*LastModified*/, TDateTime /*Expires*/, bool& /*ContinueDownload*/>;
using TacHTTPProgressEvent =
    TEvent<TObject*, const std::string& /*ContentType*/, int /*DataSize*/, int /*BytesRead*/,
           int /*ElapsedTime*/, int /*EstimatedTimeLeft*/, std::uint8_t /*PercentsDone*/,
           float /*TransferRate*/, TStream*>;
using TacHTTPDoneEvent =
    TEvent<TObject*, const std::string& /*ContentType*/, int /*FileSize*/, TStream*>;
using TacHTTPConnLostEvent = TEvent<TObject*, const std::string& /*ContentType*/, int /*FileSize*/,
                                    int /*BytesRead*/, TStream*>;
using TacHTTPErrorEvent = TEvent<TObject*, int /*ErrorCode*/, TStream*>;
// Raised on the worker once a whole body is in its temporary file and before
// that file replaces the output file; clearing Accept fails the run.
using TacHTTPCheckOutputEvent = TEvent<TObject*, const std::string& /*FileName*/, bool& /*Accept*/>;
using TacHTTPUploadProgressEvent =
    TEvent<TObject*, int /*DataSize*/, int /*BytesTransferred*/, int /*ElapsedTime*/,
           int /*EstimatedTimeLeft*/, std::uint8_t /*PercentsDone*/, float /*TransferRate*/>;
using TacHTTPUploadFieldRequest =
    TEvent<TObject*, std::uint16_t /*FileIndex*/, TStream* /*UploadStream*/,
           std::string& /*FieldName*/, std::string& /*FileName*/>;

// The progress figures reported before each OnProgress.
struct TacHTTPProgress {
  std::uint8_t PercentsDone = 0;
  int ElapsedTime = 0;
  int EstimatedTimeLeft = 0;
  float TransferRate = 0;
};
TacHTTPProgress ComputeProgress(int dataSize, std::uint32_t bytesRead, std::uint64_t elapsedMs);

// The text of a status code reported to OnStatusChange.
std::string StatusText(int statusCode);
// The realm of a WWW-Authenticate value: what follows the first `="` up to
// the value's last character; the whole value when there is no `="`.
std::string RealmOf(const std::string& authenticate);

class TacLoginComponent : public TacComponent {
 public:
  using TacComponent::TacComponent;
  std::string Username;
  std::string Password;
};

struct THTTPRun;

// Fetches one URL per run on a worker and reports through events on the
// main thread. Never throws to its caller.
class TacCustomHTTP : public TacLoginComponent, protected TacHTTPSettings {
 public:
  explicit TacCustomHTTP(TComponent* owner);
  ~TacCustomHTTP() override;

  bool StartTransfer();
  void AbortTransfer();
  bool Busy() const;

  // The last run's state, kept until the next run overwrites it.
  int StatusCode() const { return statusCode_; }
  const std::string& ContentType() const { return contentType_; }
  int DataSize() const { return dataSize_; }
  std::uint32_t BytesRead() const { return bytesRead_; }
  // Whether the last run delivered its body: it ended in OnDone.
  bool Succeeded() const { return succeeded_; }

  TacHTTPStatusChangeEvent OnStatusChange;

 protected:
  TacHTTPProxy* Proxy() { return &ProxySettings; }
  TacHTTPRange* Range() { return &RangeSettings; }
  TacHTTPTimeouts* Timeouts() { return &TimeoutSettings; }
  // No meaning here: Linux hides a file by a leading dot in its name, which
  // would not be the name asked for, and knows no temporary-file attribute;
  // while it downloads, the body is under a hidden temporary name anyway.
  bool HideOutputFile = false;
  TThreadPriority ThreadPriority() const { return thread_->Priority(); }
  void SetThreadPriority(TThreadPriority priority) { thread_->SetPriority(priority); }
  bool WaitThread() const { return thread_->WaitThread; }
  void SetWaitThread(bool wait) { thread_->WaitThread = wait; }

  TacHTTPRedirected OnRedirected;
  TacHTTPPasswordRequestEvent OnPasswordRequest;
  TacHTTPProxyAuthenticationEvent OnProxyAuthenticationRequest;
  TacHTTPHeaderInfoEvent OnHeaderInfo;
  TacHTTPProgressEvent OnProgress;
  TacHTTPDoneEvent OnDone;
  TNotifyEvent OnDoneInterrupted;
  TNotifyEvent OnAnyError;
  TacHTTPConnLostEvent OnConnLost;
  TacHTTPErrorEvent OnHTTPError;
  TNotifyEvent OnHostUnreachable;
  TNotifyEvent OnAborted;
  TacHTTPUploadProgressEvent OnUploadProgress;
  TacHTTPUploadFieldRequest OnUploadFieldRequest;
  TacHTTPCheckOutputEvent OnCheckOutput;

 private:
  // A run's steps raise this component's events on the main thread.
  friend struct THTTPRun;

  void Completion(THTTPRun& run);
  void TakeResults(const THTTPRun& run);

  TacCustomThread* thread_;
  std::shared_ptr<THTTPRun> run_;
  std::string proxyUsername_;
  std::string proxyPassword_;
  int statusCode_ = -1;
  std::string contentType_;
  int dataSize_ = 0;
  std::uint32_t bytesRead_ = 0;
  bool succeeded_ = false;
};

class TacHTTP : public TacCustomHTTP {
 public:
  using TacCustomHTTP::TacCustomHTTP;

  using TacCustomHTTP::AcceptTypes;
  using TacCustomHTTP::AddHeaders;
  using TacCustomHTTP::Agent;
  using TacCustomHTTP::HideOutputFile;
  using TacCustomHTTP::OutputFileName;
  using TacCustomHTTP::POSTData;
  using TacCustomHTTP::Proxy;
  using TacCustomHTTP::Range;
  using TacCustomHTTP::Referer;
  using TacCustomHTTP::RequestMethod;
  using TacCustomHTTP::SetThreadPriority;
  using TacCustomHTTP::SetWaitThread;
  using TacCustomHTTP::ThreadPriority;
  using TacCustomHTTP::Timeouts;
  using TacCustomHTTP::TransferBufferSize;
  using TacCustomHTTP::URL;
  using TacCustomHTTP::UseCache;
  using TacCustomHTTP::UseCookies;
  using TacCustomHTTP::WaitThread;
  using TacCustomHTTP::WorkOffline;

  using TacCustomHTTP::OnAborted;
  using TacCustomHTTP::OnAnyError;
  using TacCustomHTTP::OnCheckOutput;
  using TacCustomHTTP::OnConnLost;
  using TacCustomHTTP::OnDone;
  using TacCustomHTTP::OnDoneInterrupted;
  using TacCustomHTTP::OnHeaderInfo;
  using TacCustomHTTP::OnHostUnreachable;
  using TacCustomHTTP::OnHTTPError;
  using TacCustomHTTP::OnPasswordRequest;
  using TacCustomHTTP::OnProgress;
  using TacCustomHTTP::OnProxyAuthenticationRequest;
  using TacCustomHTTP::OnRedirected;
  using TacCustomHTTP::OnUploadFieldRequest;
  using TacCustomHTTP::OnUploadProgress;
};

}  // namespace tidewatch
