#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/Application.h"

using namespace tidewatch;

// Test programs that build windows run on the offscreen platform unless told
// otherwise, also when the build lists their tests.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  TApplication application(argc, argv);
  application.SetTitle("Rodavia - Tidewatch");
  return RUN_ALL_TESTS();
}
