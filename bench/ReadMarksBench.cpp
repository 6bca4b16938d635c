// Saving the read marks at close: every one of the 1071 marks set, into a
// file that holds none of them yet and into one that holds them all.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "news/ReadMarks.h"

using namespace tidewatch;

namespace {

void SaveEveryMark(benchmark::State& state) {
  const bool alreadyThere = state.range(0) != 0;
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("tidewatch-marks-" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/ReadState.ini";
  TReadMarks marks;
  for (int c = 0; c < TReadMarks::kCategories; ++c) {
    for (int r = 0; r < TReadMarks::kRows; ++r) marks.MarkRead(c, r);
  }
  if (alreadyThere) marks.Save(path);
  for (auto _ : state) {
    if (!alreadyThere) {
      state.PauseTiming();
      std::filesystem::remove(path);
      state.ResumeTiming();
    }
    marks.Save(path);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(SaveEveryMark)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
