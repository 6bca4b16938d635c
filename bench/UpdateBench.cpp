// A full update of the fifteen feeds from the demonstration portal over
// loopback, through the whole main window offscreen: its time, and the
// longest the main thread went without handling its events meanwhile.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ActnList.h"
#include "app/Application.h"
#include "platform/files/Files.h"
#include "platform/registry/Registry.h"
#include "shell/uMainForm.h"

using namespace tidewatch;

extern char** environ;
namespace fs = std::filesystem;

namespace {

class Portal {
 public:
  Portal() {
    std::string script = std::string(TIDEWATCH_SOURCE) + "/scripts/portal.py";
    char* argv[] = {const_cast<char*>("python3"), script.data(), nullptr};
    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    FILE* reader = fdopen(out[0], "r");
    int port = 0;
    if (fscanf(reader, "port %d", &port) != 1) std::abort();
    fclose(reader);
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    unsetenv("no_proxy");
  }
  ~Portal() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

void BM_Update(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "tidewatch-bench-XXXXXX").string();
  std::string folder = std::string(mkdtemp(pattern.data())) + "/";
  fs::copy(fs::path(TIDEWATCH_SOURCE) / "data", folder, fs::copy_options::recursive);
  SetExecutableFolder(folder);
  fs::path previous = fs::current_path();
  fs::current_path(folder);
  InstallRegistryFake({{{HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\RemoteAccess"},
                        {{"Remote Connection", std::string("\x01\0\0\0", 4)}}}});
  Portal portal;
  auto form = std::make_unique<TfrmMain>(nullptr);
  form->Show();

  double longestPause = 0;
  QElapsedTimer sinceLast;
  QTimer heartbeat;
  heartbeat.setTimerType(Qt::PreciseTimer);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    longestPause = std::max(longestPause, sinceLast.nsecsElapsed() / 1e6);
    sinceLast.restart();
  });
  // One update first, so fonts and glyphs the list needs are loaded, as in a
  // program that has been showing its window for a while.
  form->actGetXML->Execute();
  double worst = 0;
  for (auto _ : state) {
    longestPause = 0;
    heartbeat.start(1);
    sinceLast.start();
    form->actGetXML->Execute();
    heartbeat.stop();
    worst = std::max(worst, longestPause);
  }
  state.counters["longest_pause_ms"] = worst;

  form.reset();
  RemoveRegistryFake();
  fs::current_path(previous);
  SetExecutableFolder("");
  fs::remove_all(folder);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
