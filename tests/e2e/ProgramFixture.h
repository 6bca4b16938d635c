#pragma once

// The built program, run as a user runs it: from its own folder, offscreen
// unless the test's environment names another platform.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "support/Fakes.h"

extern char** environ;

namespace tidewatch {

// Whether the program's windows go to a real X11 desktop, where a test can
// see them and press keys and buttons in them.
inline bool OnX11() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return std::getenv("DISPLAY") != nullptr && platform != nullptr && std::string(platform) == "xcb";
}

// What a shell command prints, or "" when it fails.
inline std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (::pclose(pipe) != 0) return "";
  }
  return text;
}

class ProgramFixture : public testing::Test {
 protected:
  ProgramFixture() {
    namespace fs = std::filesystem;
    fs::copy(fs::path(TIDEWATCH_DATA), folder.Path(), fs::copy_options::recursive);
    fs::copy_file(TIDEWATCH_EXECUTABLE, folder / "tidewatch");
    // The test program's own application window must not answer for the
    // program's title.
    Application->SetTitle("program tests");
  }

  ~ProgramFixture() override {
    std::filesystem::current_path(previous_);
    for (pid_t pid : {pid_, another_}) {
      if (pid <= 0) continue;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    Application->SetTitle(previousTitle_);
  }

  // Starts `program` of the folder, or `wrapper` with it as the last argument.
  pid_t Spawn(const std::string& program, std::vector<std::string> wrapper = {}) {
    wrapper.push_back(folder / program);
    std::vector<char*> argv;
    for (std::string& arg : wrapper) argv.push_back(arg.data());
    argv.push_back(nullptr);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::filesystem::current_path(folder.Path());
    pid_t pid = -1;
    EXPECT_EQ(posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    return pid;
  }

  void Start(const std::string& program = "tidewatch", std::vector<std::string> wrapper = {}) {
    pid_ = Spawn(program, std::move(wrapper));
  }
  void StartAnother() { another_ = Spawn("tidewatch"); }

  // Waits, boundedly, until the program has written `name`.
  bool WaitFor(const std::string& name) {
    for (int i = 0; i < 300; ++i) {
      if (std::filesystem::exists(folder / name)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Waits, boundedly, until the process has used no processor time for a
  // few tenths of a second: its start-up is over.
  static void WaitUntilIdle(pid_t pid) {
    long last = -1;
    for (int i = 0, quiet = 0; i < 200 && quiet < 4; ++i) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string field;
      long ticks = 0;
      // utime and stime are the 14th and 15th fields; the name before them
      // holds no blank.
      for (int n = 1; n <= 15 && stat >> field; ++n) {
        if (n >= 14) ticks += std::stol(field);
      }
      quiet = ticks == last ? quiet + 1 : 0;
      last = ticks;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  void WaitUntilIdle() { WaitUntilIdle(pid_); }

  // The exit status once the process has ended, or -1 if it did not end
  // within `seconds`.
  static int WaitForExit(pid_t& pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  // Sends `sig` and returns the exit status, or -1 if the program did not
  // end within `seconds`.
  int StopWith(int sig, int seconds = 15) {
    kill(pid_, sig);
    return WaitForExit(pid_, seconds);
  }

  std::filesystem::path previous_ = std::filesystem::current_path();
  std::string previousTitle_ = Application->Title();
  TTempFolder folder;
  pid_t pid_ = -1;
  pid_t another_ = -1;
};

}  // namespace tidewatch
