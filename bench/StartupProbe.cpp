// The program's start sequence (as in src/tidewatch.cpp), timed to the main
// window's first paint: probe_tidewatch <launch ns> [seconds to stay].

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "ProbeClock.h"
#include "app/Application.h"
#include "shell/uMainForm.h"
#include "shell/uSplash.h"

namespace {
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(const char* launch) : launch_(launch) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Timed once the whole first paint of the window, children included,
    // is done: the next turn of the loop after the window's own paint.
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [this] { std::printf("shown_ms %.1f\n", MillisecondsSince(launch_)); });
    }
    return false;
  }

 private:
  const char* launch_;
  bool seen_ = false;
};
}  // namespace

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
