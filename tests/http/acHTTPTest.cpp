/*
 * Drives the TacHTTP component against the local test server and records each event it raises as a
 * short string, so a test can compare the whole sequence at once. SetUp clears the proxy
 * variables, makes a fresh folder per test and configures the component as the main window would,
 * with waiting on, so StartTransfer returns only after the run's events have fired. Tests then set
 * a URL, start, and check the events, the output file, the stream text, and that nothing but the
 * output is left in the folder. A few tests turn waiting off to cover busy starts, aborts and
 * deletion mid-transfer.
 */
#include "http/acHTTP.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

#include "TestServer.h"
#include "app/Timers.h"

using namespace tidewatch;
using namespace tidewatch::win;

namespace {

namespace fs = std::filesystem;

// Returns nullopt when the file does not exist, so a test can tell a missing output from an empty
// one; the read is binary so bytes compare exactly.
std::optional<std::string> FileText(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HTTPComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing may leave through a proxy of the environment.
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      unsetenv(name);
    }
    // A no_proxy of "*" excludes every host, which also covers proxy settings the loop above does
    // not remove.
    setenv("no_proxy", "*", 1);
    // The process id and test name keep parallel runs and successive tests apart; remains of an
    // earlier run with the same name are removed before the folder is made again.
    folder = fs::temp_directory_path() /
             ("tidewatch-http-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The only file expected to remain in the folder; Leftovers reports anything else.
    output = folder / "FILE01.XML";

    // As the main window configures it.
    http->AcceptTypes = "text/xml";
    http->UseCache = false;
    http->UseCookies = false;
    http->RequestMethod = rmGET;
    http->SetThreadPriority(tpIdle);
    http->TransferBufferSize = 8192;
    // Waiting makes StartTransfer block until the run has ended, so each test can read events
    // right after the call.
    http->SetWaitThread(true);
    http->OutputFileName = output.string();

    http->OnAnyError = [this](TObject*) { events.push_back("AnyError"); };
    // Done records the size and notes when a stream came with it; in these tests a stream comes
    // with Done only when OutputFileName is empty.
    http->OnDone = [this](TObject*, const std::string&, int size, TStream* stream) {
      events.push_back("Done " + std::to_string(size) + (stream != nullptr ? " stream" : ""));
      if (stream != nullptr) streamText = stream->ReadAll();
    };
    http->OnConnLost = [this](TObject*, const std::string&, int size, int read, TStream* stream) {
      events.push_back("ConnLost " + std::to_string(size) + " " + std::to_string(read));
      if (stream != nullptr) streamText = stream->ReadAll();
    };
    // The error body must arrive rewound to position 0 so the handler can read it whole.
    http->OnHTTPError = [this](TObject*, int code, TStream* stream) {
      events.push_back("HTTPError " + std::to_string(code));
      if (stream != nullptr) {
        EXPECT_EQ(stream->Position(), 0);
        streamText = stream->ReadAll();
      }
    };
    http->OnHostUnreachable = [this](TObject*) { events.push_back("HostUnreachable"); };
    http->OnDoneInterrupted = [this](TObject*) { events.push_back("DoneInterrupted"); };
    http->OnAborted = [this](TObject*) { events.push_back("Aborted"); };
  }

  void TearDown() override {
    // A test that deleted http itself left it null, and deleting null does nothing.
    delete http;
    fs::remove_all(folder);
  }

  // What the folder holds besides the output file: never a leftover.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    // OnCheckOutput is shown a file other than the output, so the download is staged elsewhere
    // first; any staging file left in this folder would appear here, after success or failure
    // alike.
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path() != output) names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Declared before http, so the server is built first; http is deleted in TearDown while the
  // server still runs.
  TTestServer server;
  // Owned by the fixture; tests that delete it early set it to null so TearDown's delete is
  // harmless.
  TacHTTP* http = new TacHTTP(nullptr);
  fs::path folder;
  fs::path output;
  std::vector<std::string> events;
  std::string streamText;
};

// One row of the table test: the URL, the events in order, the output file afterwards (nullopt
// meaning absent), and the text of the stream given to the last event.
struct TOutcome {
  std::string name;
  std::string url;  // "@" stands for the test server's address
  std::vector<std::string> events;
  std::optional<std::string> file;  // the output file afterwards; "old" = untouched
  std::string stream;               // what the event's stream held
  // Copied to Timeouts()->ReceiveTimeout for the row; only the /silent row sets one, so a server
  // that never answers still ends the run.
  std::uint32_t receiveTimeout = 0;
};

TEST_F(HTTPComponent, EachAnswerEndsInItsEventsAndTheLastGoodCopySurvivesFailures) {
  // Every row starts with this text in the output file, so a failed run that leaves the file alone
  // is seen by the old text still being there.
  const std::string old = "the last good copy";
  // ConnLost gives the announced size then the bytes read: the cut chunked answer gives 0 5
  // because no length was announced and "hello" arrived, the dropped one 5000 3000. Every failure
  // keeps the old file, and error bodies reach the event's stream instead. A port of 99999 is
  // beyond the 16-bit range, so it fails like a refused connection.
  const TOutcome outcomes[] = {
      {"200 with length", "@/ok?size=5000", {"Done 5000"}, TTestServer::Body(5000), ""},
      {"200 chunked", "@/chunked", {"Done 11"}, "hello world", ""},
      {"200 to the close", "@/close", {"Done 11"}, "closed body", ""},
      {"chunked, cut before the last chunk",
       "@/chunked-cut",
       {"AnyError", "ConnLost 0 5"},
       old,
       "hello"},
      {"200 of length 0", "@/empty", {"Done 0"}, "", ""},
      {"redirect", "@/redirect", {"Done 10"}, TTestServer::Body(10), ""},
      {"404 with length",
       "@/notfound",
       {"AnyError", "HTTPError 404"},
       old,
       "<html>not found</html>"},
      {"404 to the close", "@/notfound-close", {"AnyError", "HTTPError 404"}, old, "gone for good"},
      {"dropped after 3000 of 5000",
       "@/drop",
       {"AnyError", "ConnLost 5000 3000"},
       old,
       TTestServer::Body(3000)},
      {"401 without handler", "@/auth", {"AnyError", "HTTPError 401"}, old, "denied"},
      {"refused",
       "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/x",
       {"AnyError", "HostUnreachable"},
       old,
       ""},
      {"empty URL", "", {"AnyError", "HostUnreachable"}, old, ""},
      {"bad port", "http://127.0.0.1:99999/x", {"AnyError", "HostUnreachable"}, old, ""},
      {"never answers", "@/silent", {"AnyError", "HostUnreachable"}, old, "", 300},
  };
  for (const auto& outcome : outcomes) {
    SCOPED_TRACE(outcome.name);
    events.clear();
    streamText.clear();
    { std::ofstream(output, std::ios::binary) << old; }
    // A URL starting with "@" becomes the server's address plus the rest; the others, the empty
    // one included, are used as written.
    http->URL = outcome.url.rfind("@", 0) == 0 ? server.Url(outcome.url.substr(1)) : outcome.url;
    // Written on every row so each row's timeout replaces the previous one.
    http->Timeouts()->ReceiveTimeout = outcome.receiveTimeout;
    // True for every row, failures included; a refused start is seen only when starting while
    // busy.
    EXPECT_TRUE(http->StartTransfer());
    EXPECT_FALSE(http->Busy());
    EXPECT_EQ(events, outcome.events);
    EXPECT_EQ(FileText(output), outcome.file == old ? std::optional(old) : outcome.file);
    EXPECT_EQ(streamText, outcome.stream);
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(HTTPComponent, TheOutputCheckRunsOnTheWorkerAndARefusedBodyKeepsTheOldFile) {
  const auto mainThread = std::this_thread::get_id();
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    events.clear();
    { std::ofstream(output, std::ios::binary) << "old"; }
    std::string checked;
    // Runs on the worker with the staged file, before it replaces the output; refusing it turns
    // the run into a ConnLost with 0 announced and 11 read, and the old file stays.
    http->OnCheckOutput = [&](TObject*, const std::string& fileName, bool& accepted) {
      EXPECT_NE(std::this_thread::get_id(), mainThread);
      EXPECT_NE(fileName, output.string());
      checked = FileText(fileName).value_or("");
      accepted = accept;
    };
    http->URL = server.Url("/close");
    http->StartTransfer();
    EXPECT_EQ(checked, "closed body");
    const std::vector<std::string> expected =
        accept ? std::vector<std::string>{"Done 11"}
               : std::vector<std::string>{"AnyError", "ConnLost 0 11"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(http->Succeeded(), accept);
    EXPECT_EQ(FileText(output), accept ? "closed body" : "old");
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(HTTPComponent, WithoutAnOutputFileTheBodyComesInMemory) {
  // With no output file nothing is written to disk, and Done carries a stream holding the body,
  // for a sized and a chunked answer alike.
  http->OutputFileName = "";
  for (const auto& [path, body] : {std::pair{"/ok?size=100", TTestServer::Body(100)},
                                   std::pair{"/chunked", std::string("hello world")}}) {
    events.clear();
    http->URL = server.Url(path);
    http->StartTransfer();
    EXPECT_EQ(events, std::vector<std::string>{"Done " + std::to_string(body.size()) + " stream"});
    EXPECT_EQ(streamText, body);
  }
}

TEST_F(HTTPComponent, AnOutputFolderThatCannotBeWrittenGivesAnyErrorAlone) {
  // The missing folder is never created: the run fails with AnyError and no more specific event.
  http->OutputFileName = (folder / "missing" / "FILE01.XML").string();
  http->URL = server.Url("/ok?size=10");
  http->StartTransfer();
  EXPECT_EQ(events, std::vector<std::string>{"AnyError"});
  EXPECT_FALSE(fs::exists(http->OutputFileName));
}

TEST_F(HTTPComponent, TheRequestCarriesTheConfiguredHeadersAndAURLWithoutScheme) {
  std::vector<std::string> statuses;
  http->OnStatusChange = [&](TObject*, int, const std::string& text) { statuses.push_back(text); };
  // No scheme is given, so http on the server's port is used, as SplitURL's first case also
  // expects.
  http->URL = "127.0.0.1:" + std::to_string(server.Port()) + "/ok?size=10";
  http->StartTransfer();
  // The request itself reports nothing; its connection does.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Handle created", "Handle closing"}));
  EXPECT_EQ(events, std::vector<std::string>{"Done 10"});
  auto headers = server.LastHeaders();
  // Checked against SetUp: AcceptTypes gives the accept header, and with UseCookies off no cookie
  // header goes out.
  EXPECT_EQ(headers["accept"], "text/xml");
  EXPECT_EQ(headers["pragma"], "no-cache");
  EXPECT_EQ(headers["user-agent"], http->Agent);
  EXPECT_EQ(headers.count("cookie"), 0u);
  EXPECT_EQ(http->StatusCode(), 200);
  EXPECT_EQ(http->ContentType(), "text/xml");
}

TEST_F(HTTPComponent, APasswordRequestWithTryAgainSendsTheLogin) {
  std::vector<std::string> realms;
  // The server answers 401 with realm "abc" first; setting the login and tryAgain makes a second
  // request, whose header event sees a 200 of length 6, the length of the body "secret" that ends
  // up in the file.
  http->OnPasswordRequest = [&](TObject*, const std::string& realm, bool& tryAgain) {
    realms.push_back(realm);
    http->Username = "user";
    http->Password = "secret";
    tryAgain = true;
  };
  http->OnHeaderInfo = [&](TObject*, const std::string& raw, const std::string&, const std::string&,
                           const std::string&, const std::string&, int length, TDateTime, TDateTime,
                           TDateTime, bool&) {
    EXPECT_EQ(raw.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_EQ(length, 6);
  };
  http->URL = server.Url("/auth");
  http->StartTransfer();
  EXPECT_EQ(realms, std::vector<std::string>{"abc"});
  EXPECT_EQ(events, std::vector<std::string>{"Done 6"});
  EXPECT_EQ(FileText(output), "secret");
}

TEST_F(HTTPComponent, ClearingContinueDownloadEndsTheRunWithoutTouchingTheFile) {
  { std::ofstream(output) << "kept"; }
  // Clearing continueDownload in the header event ends the run with DoneInterrupted alone, before
  // any body replaces the output.
  http->OnHeaderInfo = [&](TObject*, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, int, TDateTime, TDateTime,
                           TDateTime, bool& continueDownload) { continueDownload = false; };
  http->URL = server.Url("/ok?size=10");
  http->StartTransfer();
  EXPECT_EQ(events, std::vector<std::string>{"DoneInterrupted"});
  EXPECT_EQ(FileText(output), "kept");
}

TEST_F(HTTPComponent, HeaderDatesReadTheSameUnderAChineseLocale) {
  // Qt takes the user's locale, and dates on the wire are English whatever it is.
  struct TRestoreLocale {
    // Copies the current locale name, so the destructor restores it even when the test skips or
    // fails.
    std::string saved = setlocale(LC_ALL, nullptr);
    ~TRestoreLocale() { setlocale(LC_ALL, saved.c_str()); }
  } restore;
  std::vector<TDateTime> dates;
  http->OnHeaderInfo = [&](TObject*, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, int, TDateTime date,
                           TDateTime lastModified, TDateTime expires, bool&) {
    dates = {date, lastModified, expires};
  };
  // 8:49:37 as a fraction of a day: (28800 + 2940 + 37) / 86400 = 31777 / 86400, about 0.3678.
  const double time = (8 * 3600 + 49 * 60 + 37) / 86400.0;
  // The /dated answer's last-modified is one day before its date and expires one day after; an
  // answer without those headers gives 0 for all three.
  const std::pair<const char*, std::vector<TDateTime>> answers[] = {
      {"/dated", {34644 + time, 34643 + time, 34645 + time}},
      {"/ok?size=1", {0, 0, 0}},
  };
  for (const char* locale : {"C", "zh_CN.UTF-8"}) {
    if (setlocale(LC_ALL, locale) == nullptr) {
      // GTEST_SKIP returns from the test, so a missing locale ends it here, after the "C" pass has
      // run.
      GTEST_SKIP() << "the locale " << locale << " is not installed (scripts/install-deps adds it)";
    }
    for (const auto& [path, expected] : answers) {
      SCOPED_TRACE(std::string(locale) + " " + path);
      dates.clear();
      http->URL = server.Url(path);
      http->StartTransfer();
      ASSERT_EQ(dates.size(), 3u);
      // 1e-9 of a day is under 0.1 ms, so a date parsed a second off fails.
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(dates[i], expected[i], 1e-9) << i;
    }
  }
}

TEST_F(HTTPComponent, AWaitedTransferReturnsAfterItsCompletionWhileTimersFire) {
  TTimer timer(nullptr);
  timer.SetInterval(5);
  int ticks = 0;
  int progressEvents = 0;
  // The body's last part comes only once the main thread's timer has fired
  // a few times during the wait and the first part has been stored, so the
  // body arrives in two reads at least however busy the machine is.
  timer.OnTimer = [&](TObject*) {
    // Both conditions are needed: the held tail goes out only after the wait has shown timers
    // firing and the first part has been reported.
    if (++ticks >= 3 && progressEvents >= 1) server.Release();
  };
  http->OnProgress = [&](TObject*, const std::string&, int dataSize, int bytesRead, int, int,
                         std::uint8_t percents, float, TStream*) {
    ++progressEvents;
    EXPECT_EQ(dataSize, 5000);
    // The 5000 announced is the total, so for example 3000 read must give 60.
    EXPECT_EQ(percents, static_cast<std::uint8_t>(bytesRead * 100 / 5000));
  };
  http->URL = server.Url("/hold");
  http->StartTransfer();
  EXPECT_EQ(events, std::vector<std::string>{"Done 5000"});
  EXPECT_GE(ticks, 3);
  // Two progress events at least show the body came in separate reads.
  EXPECT_GE(progressEvents, 2);
  EXPECT_EQ(FileText(output), TTestServer::Body(5000));
}

TEST_F(HTTPComponent, StartWhileBusyAndAbortIdleOrRunning) {
  // Aborting when nothing runs raises no event.
  http->AbortTransfer();
  EXPECT_TRUE(events.empty());

  { std::ofstream(output) << "kept"; }
  // Without waiting StartTransfer returns at once, so the run is still busy and a second start is
  // refused.
  http->SetWaitThread(false);
  bool progressed = false;
  http->OnProgress = [&](TObject*, const std::string&, int, int, int, int, std::uint8_t, float,
                         TStream*) { progressed = true; };
  http->URL = server.Url("/hold");
  ASSERT_TRUE(http->StartTransfer());
  EXPECT_TRUE(http->Busy());
  EXPECT_FALSE(http->StartTransfer());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!progressed && std::chrono::steady_clock::now() < deadline) PumpMessages(false);
  ASSERT_TRUE(progressed);
  http->AbortTransfer();
  EXPECT_FALSE(http->Busy());
  EXPECT_EQ(events, std::vector<std::string>{"Aborted"});
  // The held tail is let go only after the abort, reaching a run that must no longer report.
  server.Release();
  // The stopped run reports nothing more, and its file never replaces the
  // output.
  delete http;
  http = nullptr;
  // Whatever the worker posted before the deletion is dispatched now and must not reach any
  // handler.
  DispatchPendingMessages();
  EXPECT_EQ(events, std::vector<std::string>{"Aborted"});
  EXPECT_EQ(FileText(output), "kept");
  EXPECT_TRUE(Leftovers().empty());
}

TEST(HTTPFigures, ProgressRealmAndStatusTexts) {
  struct TCase {
    int dataSize;
    std::uint32_t bytesRead;
    std::uint64_t elapsedMs;
    int percents, elapsed, left;
    float rate;
  };
  // With 5000 announced and 3000 read in 2000 ms: 60 percent, 2 s elapsed, 1 s left, 3000/1024/2
  // KB per second. With size 0 percent stays 0 and the time left is -5. When elapsed truncates to
  // 0 s the rate is the KB read, as if over one second. More read than announced gives 300
  // percent, kept in 8 bits as 44, and a negative time left.
  const TCase cases[] = {
      {0, 2048, 5000, 0, 5, -5, 2048 / 1024.0f / 5},
      {5000, 3000, 2000, 60, 2, 1, 3000 / 1024.0f / 2},
      {8, 1, 0, 12, 0, 0, 1 / 1024.0f},            // 12.5 rounds to even
      {40, 1, 999, 2, 0, 0, 1 / 1024.0f},          // 2.5 rounds to even
      {100, 300, 1000, 44, 1, -1, 300 / 1024.0f},  // 300 kept in 8 bits
  };
  for (const auto& c : cases) {
    const auto progress = ComputeProgress(c.dataSize, c.bytesRead, c.elapsedMs);
    EXPECT_EQ(progress.PercentsDone, c.percents) << c.dataSize << " " << c.bytesRead;
    EXPECT_EQ(progress.ElapsedTime, c.elapsed);
    EXPECT_EQ(progress.EstimatedTimeLeft, c.left);
    EXPECT_FLOAT_EQ(progress.TransferRate, c.rate);
  }
  // A quoted realm gives its value, an unquoted header comes back whole, and an unclosed quote
  // gives an empty realm.
  EXPECT_EQ(RealmOf("Basic realm=\"abc\""), "abc");
  EXPECT_EQ(RealmOf("Basic realm=abc"), "Basic realm=abc");
  EXPECT_EQ(RealmOf("Basic realm=\""), "");
  EXPECT_EQ(StatusText(10), "Resolving name");
  EXPECT_EQ(StatusText(21), "Connected");
  EXPECT_EQ(StatusText(110), "Redirect");
  // Any code without a text of its own falls back to "Unknown status".
  EXPECT_EQ(StatusText(999), "Unknown status");
}

}  // namespace

TEST_F(HTTPComponent, DestroyingItDuringATransferRaisesNoEvent) {
  http->SetWaitThread(false);
  http->URL = server.Url("/hold");
  ASSERT_TRUE(http->StartTransfer());
  // Deleting the component while /hold keeps the body open raises no event, not even Aborted;
  // std::exchange leaves http null for TearDown.
  delete std::exchange(http, nullptr);
  EXPECT_TRUE(events.empty());
}
