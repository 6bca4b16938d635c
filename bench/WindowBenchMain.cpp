// The main of the benchmarks that build windows: offscreen, with the
// program's application object.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/Application.h"

using namespace tidewatch;

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
