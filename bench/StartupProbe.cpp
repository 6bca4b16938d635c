// The program's start sequence (as in src/tidewatch.cpp), timed to the main
// window's first paint: probe_tidewatch <launch ns> [seconds to stay].

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "ProbeClock.h"
#include "app/Application.h"
#include "shell/uMainForm.h"
#include "shell/uSplash.h"

using namespace tidewatch;

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  int stay = argc > 2 ? std::atoi(argv[2]) : 0;
  TApplication application(argc, argv);
  auto* splash = new TfrmSplash(nullptr);
  splash->Show();
  splash->Update();
  application.SetTitle("Rodavia - Tidewatch");
  auto* form = new TfrmMain(&application);
  application.SetMainForm(form);
  splash->Hide();
  delete splash;
  FirstPaint probe(argv[1]);
  form->Widget()->installEventFilter(&probe);
  QTimer::singleShot(stay * 1000 + 200, [&] {
    std::printf("rss_kib %ld\n", ResidentKiB());
    std::fflush(stdout);
    application.Terminate();
  });
  application.Run();
  return 0;
}
