/*
 * Starts scripts/portal.py under python3 with a fresh log file. It reads the port the script
 * prints first on its stdout and makes that port the process's HTTP proxy. Requests() reads the
 * log back one line per answered request. The destructor sends SIGTERM, waits for the child, drops
 * the proxy and deletes the log.
 */
#include "support/Portal.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "support/Fakes.h"

extern char** environ;

namespace tidewatch {

TDemoPortal::TDemoPortal(const std::vector<std::string>& options) {
  char logName[] = "/tmp/tidewatch-portal-XXXXXX";
  // mkstemp only reserves a unique name; the script writes the log by path.
  int logFd = mkstemp(logName);
  close(logFd);
  log_ = logName;
  std::vector<std::string> words = {
      "python3", std::string(TIDEWATCH_SOURCE) + "/scripts/portal.py", "--log", log_, "--lifetime",
      "120"};
  words.insert(words.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, fscanf sees end of file if the child exits without
  // printing a port.
  close(out[1]);
  if (rc != 0) throw std::runtime_error("cannot start the portal");
  FILE* reader = fdopen(out[0], "r");
  if (fscanf(reader, "port %d", &port_) != 1) port_ = 0;
  fclose(reader);
  if (port_ == 0) throw std::runtime_error("the portal did not start");
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(port_)).c_str(), 1);
  // Both spellings are cleared so that no exclusion list lets requests go around the portal.
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
}

TDemoPortal::~TDemoPortal() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  unsetenv("http_proxy");
  unlink(log_.c_str());
}

std::vector<std::string> TDemoPortal::Requests() const {
  std::vector<std::string> lines;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace tidewatch
