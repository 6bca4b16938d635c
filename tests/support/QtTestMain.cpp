#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "app/Application.h"

using namespace tidewatch;

// Test programs that build windows run on the offscreen platform unless told
// otherwise, also when the build lists their tests. Each has a runtime folder
// of its own, so that copies run side by side do not take each other for a
// second copy of the program, and their lock files go with the folder.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string runtime = (std::filesystem::temp_directory_path() / "tidewatch-test-XXXXXX").string();
  if (mkdtemp(runtime.data()) != nullptr) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  int result;
  {
    TApplication application(argc, argv);
    application.SetTitle("Rodavia - Tidewatch");
    result = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return result;
}
