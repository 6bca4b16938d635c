#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "e2e/ProgramFixture.h"
#include "support/Fakes.h"
#include "support/Portal.h"

using namespace tidewatch;

namespace {

namespace fs = std::filesystem;

// Whether the running process has libcurl mapped.
bool HasLibcurl(pid_t pid) {
  return ReadBytes("/proc/" + std::to_string(pid) + "/maps").find("libcurl") != std::string::npos;
}

using ProgramTest = ProgramFixture;

}  // namespace

TEST_F(ProgramTest, StartsOnTheShippedDataAndSavesItsMarksWhenTerminated) {
  // Bare LF line ends: a file written anew on the way out has CR LF.
  WriteBytes(folder / "ReadState.ini", "[1]\n0=1\n3=1\n");
  Start();
  ASSERT_TRUE(WaitFor("tempContent.html"));

  std::string list = ReadBytes(folder / "tempNewsList.csv");
  EXPECT_EQ(list.substr(0, 13), Gbk(";标题;日期;") + "\r\n");
  size_t rows = 0;
  for (size_t at = list.find("\r\n"); at != std::string::npos; at = list.find("\r\n", at + 2)) {
    ++rows;
    if (rows > 1) {
      EXPECT_EQ(list.substr(at - 36, 36), ";" + std::string(35, ' '));
    }
  }
  EXPECT_EQ(rows, 37u);  // the header and 36 items
  EXPECT_TRUE(fs::exists(folder / "news/news000101.txt"));
  EXPECT_TRUE(fs::exists(folder / "news/link000136.txt"));
  std::string page = ReadBytes(folder / "tempContent.html");
  EXPECT_EQ(page.substr(0, 48), "<body topmargin=0 bgcolor=CEDFE7 leftmargin=0>\r\n");

  EXPECT_EQ(StopWith(SIGTERM), 0);
  EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), "[1]\r\n0=1\r\n3=1\r\n");
}

TEST_F(ProgramTest, LibcurlWaitsForTheFirstTransfer) {
  Start();
  ASSERT_TRUE(WaitFor("tempContent.html"));
  WaitUntilIdle();
  EXPECT_FALSE(HasLibcurl(pid_));
}

TEST_F(ProgramTest, ATerminationSignalWhileAStartUpErrorBoxIsOpenEndsTheProgramWritingNothing) {
  WriteBytes(folder / "db/FILE01.XML", "<rss><channel>");  // an error box at start
  WriteBytes(folder / "ReadState.ini", "[1]\n0=1\n");
  Start();
  WaitUntilIdle();
  EXPECT_EQ(StopWith(SIGTERM, 2), 0);
  EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), "[1]\n0=1\n");
}

TEST_F(ProgramTest, AKillDuringTheMarkSaveLeavesEitherTheOldOrTheNewFile) {
  // Every mark, with bare LF line ends and the value 5: the save rewrites
  // every line of the file.
  std::string old, saved;
  for (int c = 0; c <= 20; ++c) {
    old += "[" + std::to_string(c) + "]\n";
    saved += "[" + std::to_string(c) + "]\r\n";
    for (int r = 0; r <= 50; ++r) {
      old += std::to_string(r) + "=5\n";
      saved += std::to_string(r) + "=1\r\n";
    }
  }
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(0, 60000);
  for (int round = 0; round < 30; ++round) {
    WriteBytes(folder / "ReadState.ini", old);
    fs::remove(folder / "tempContent.html");
    Start();
    ASSERT_TRUE(WaitFor("tempContent.html"));
    const int delay = delayUs(random);
    kill(pid_, SIGTERM);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    const std::string after = ReadBytes(folder / "ReadState.ini");
    EXPECT_TRUE(after == old || after == saved) << "killed " << delay << " us after the signal";
  }
  // The next start clears away a copy the kills left half written.
  fs::remove(folder / "tempContent.html");
  Start();
  ASSERT_TRUE(WaitFor("tempContent.html"));
  EXPECT_EQ(StopWith(SIGTERM), 0);
  EXPECT_EQ(ReadBytes(folder / "ReadState.ini"), saved);
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    EXPECT_NE(entry.path().filename().string().rfind(".ReadState.ini.", 0), 0u) << entry.path();
  }
}

TEST_F(ProgramTest, ATerminationSignalDuringAnUpdateEndsTheProcessWithoutWaitingForThePortal) {
  TDemoPortal portal({"--silent", "02"});  // feed 02 is never answered
  fs::copy_file(TIDEWATCH_UPDATING, folder / "updating");
  Start("updating");
  for (int i = 0; i < 300 && portal.Requests().size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(portal.Requests().size(), 2u);
  EXPECT_TRUE(HasLibcurl(pid_));
  // Far inside the 30 s the transfer would otherwise wait for an answer.
  EXPECT_EQ(StopWith(SIGTERM, 2), 0);
  EXPECT_EQ(portal.Requests().size(), 2u);
}

TEST_F(ProgramTest, AHostileFeedOpensNothingOutsideTheProgramsFolders) {
  if (std::system("strace -f -e trace=openat -o /dev/null true 2>/dev/null") != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  TTempFolder outside;
  ASSERT_EQ(mkfifo((outside / "fifo").c_str(), 0600), 0);
  std::ofstream(outside / "big.jpg").close();
  fs::resize_file(outside / "big.jpg", 100 << 20);
  WriteBytes(outside / "secret.jpg", "secret");
  fs::create_symlink(outside / "secret.jpg", folder / "news/inside.jpg");
  std::string pictures;
  for (const std::string& src :
       {std::string("/dev/zero"), std::string("file:///dev/zero"), outside / "fifo",
        std::string("/etc/passwd"), "file://" + outside / "big.jpg", outside / "secret.jpg",
        std::string("news/inside.jpg"), "../../../../../.." + outside / "secret.jpg"}) {
    pictures += "&lt;img src=&quot;" + src + "&quot;&gt;";
  }
  WriteBytes(folder / "db/FILE01.XML",
             "<?xml version=\"1.0\"?><rss><channel><item><title>t</title>"
             "<link>x\"&gt;&lt;a href=file:///etc/shadow&gt;</link><description>" +
                 pictures +
                 "&lt;a href=file:///etc/shadow&gt;s&lt;/a&gt;</description></item>"
                 "</channel></rss>");
  std::string trace = outside / "trace.log";
  // The leak checker of a sanitized build cannot run under a tracer.
  Start("tidewatch",
        {"strace", "-f", "-e", "trace=openat", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", trace});
  ASSERT_TRUE(WaitFor("tempContent.html"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // strace leaves its program running when it is told to stop itself; the
  // program's id leads the first line of the trace.
  pid_t program = 0;
  std::ifstream(trace) >> program;
  ASSERT_GT(program, 0);
  kill(program, SIGTERM);
  EXPECT_EQ(StopWith(0), 0);

  // From the feed's reading on, the program opens its own files and the
  // system's fonts and libraries, and nothing a feed names.
  std::ifstream log(trace);
  std::string line;
  std::set<std::string> opened;
  static const std::regex openat(R"re(openat\(AT_FDCWD, "([^"]*)")re");
  bool feedRead = false;
  for (std::smatch match; std::getline(log, line);) {
    if (!std::regex_search(line, match, openat)) continue;
    std::string path = match[1].str();
    feedRead = feedRead || path == folder / "db/FILE01.XML";
    if (feedRead) opened.insert(path);
  }
  ASSERT_TRUE(feedRead);
  EXPECT_TRUE(opened.count(folder / "db/image/button.gif")) << "the page was never shown";
  for (const std::string& path : opened) {
    bool own = path.rfind(folder.Path(), 0) == 0 && path.rfind(folder / "news/inside", 0) != 0;
    bool system = (path.rfind("/usr/", 0) == 0 || path.rfind("/etc/", 0) == 0) &&
                  path != "/etc/passwd" && path != "/etc/shadow";
    EXPECT_TRUE(own || system) << path;
  }
}
