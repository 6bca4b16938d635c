#include "support/Fakes.h"

#include <fstream>
#include <sstream>

#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/MessageBox.h"

namespace tidewatch {

TFakeMessageBoxes::TFakeMessageBoxes(int answer) : Answer(answer) {
  SetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned flags) {
    Calls.push_back({text, caption, flags});
    return Answer;
  });
}

TFakeMessageBoxes::~TFakeMessageBoxes() {
  SetMessageBoxHandler({});
}

TFakeShell::TFakeShell(bool accept) : Accept(accept) {
  SetShellOpenHandler([this](const std::string& target) {
    Opened.push_back(target);
    return Accept;
  });
}

TFakeShell::~TFakeShell() {
  SetShellOpenHandler({});
}

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tidewatch-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TTempFolder::~TTempFolder() {
  std::error_code error;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

TProgramFolder::TProgramFolder() : previousDirectory_(std::filesystem::current_path()) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(TIDEWATCH_DATA) / "db", fs::path(Path()) / "db", fs::copy_options::recursive);
  fs::create_directory(fs::path(Path()) / "news");
  SetExecutableFolder(Path());
  fs::current_path(Path());
}

TProgramFolder::~TProgramFolder() {
  std::filesystem::current_path(previousDirectory_);
  SetExecutableFolder("");
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Gbk(const std::string& utf8) {
  return ToAnsi(utf8);
}

}  // namespace tidewatch
