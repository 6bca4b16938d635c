// Fifteen sequential transfers of a 50 KB feed over loopback through the
// HTTP component, beside the curl command-line tool fetching the same
// fifteen addresses in one run. The ratio of the two is printed at the end.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestServer.h"
#include "http/acHTTP.h"

using namespace tidewatch;

// Handed to posix_spawnp so that curl runs with this process's environment, including the no_proxy
// set in main.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFeeds = 15;
// Each iteration fetches 15 feeds of 50 * 1024 = 51200 bytes, 768000 bytes in all.
constexpr int kFeedSize = 50 * 1024;

// Set in main before any benchmark runs; FeedUrl dereferences it.
TTestServer* server = nullptr;
fs::path folder;

// Each feed number gives its own address, e.g. n = 3 gives the path /ok?size=51200&feed=3.
std::string FeedUrl(int n) {
  return server->Url("/ok?size=" + std::to_string(kFeedSize) + "&feed=" + std::to_string(n));
}

void ThroughTheComponent(benchmark::State& state) {
  TacHTTP http(nullptr);
  http.AcceptTypes = "text/xml";
  http.UseCache = false;
  http.UseCookies = false;
  http.RequestMethod = rmGET;
  http.SetThreadPriority(tpIdle);
  http.TransferBufferSize = 8192;
  http.SetWaitThread(true);
  int failures = 0;
  // Counts errors across all iterations; a failure does not stop the loop, and the benchmark is
  // marked skipped only afterwards.
  http.OnAnyError = [&](TObject*) { ++failures; };
  for (auto _ : state) {
    for (int n = 1; n <= kFeeds; ++n) {
      http.URL = FeedUrl(n);
      // The same fifteen names are reused in every iteration.
      http.OutputFileName = (folder / ("FILE" + std::to_string(n) + ".XML")).string();
      http.StartTransfer();
    }
  }
  if (failures != 0) state.SkipWithError("a transfer failed");
}

void ThroughCurl(benchmark::State& state) {
  std::vector<std::string> arguments = {
      "curl", "--silent", "--noproxy", "*", "-H", "Accept: text/xml", "-H", "Pragma: no-cache"};
  // Built once, outside the timed loop: one output path and address per feed, so a single curl run
  // fetches all fifteen; 8 + 3 * 15 = 53 arguments.
  for (int n = 1; n <= kFeeds; ++n) {
    arguments.push_back("-o");
    arguments.push_back((folder / ("curl" + std::to_string(n) + ".xml")).string());
    arguments.push_back(FeedUrl(n));
  }
  std::vector<char*> argv;
  // These pointers stay valid because arguments is not changed after this.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid;
    int status = 0;
    // A spawn error, a wait that returns another pid or a nonzero exit status skips the benchmark
    // and leaves the loop at once.
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0) {
      state.SkipWithError("curl failed");
      break;
    }
  }
}

BENCHMARK(ThroughTheComponent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ThroughCurl)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's time per iteration so the ratio can be printed.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // Aggregate rows are left out. Both benchmarks report in milliseconds, so the ratio has no
      // unit.
      if (run.run_type == Run::RT_Iteration)
        times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("no_proxy", "*", 1);
  benchmark::Initialize(&argc, argv);
  TTestServer localServer;
  server = &localServer;
  folder = fs::temp_directory_path() / ("tidewatch-http-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Printed only when both benchmarks ran; a filter that selects just one prints no ratio.
  if (reporter.times.count("ThroughTheComponent") && reporter.times.count("ThroughCurl")) {
    std::printf("component / curl: %.2f (target at most 1.30)\n",
                reporter.times["ThroughTheComponent"] / reporter.times["ThroughCurl"]);
  }
  fs::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
