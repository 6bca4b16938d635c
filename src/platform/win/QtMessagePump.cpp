/*
 * Drives the window layer's main-thread queue from the Qt event loop. Install runs once the core
 * application object exists. It makes a single-shot timer that pumps when the main thread's next
 * window timer falls due, and it watches for the toolkit's quit event. It also hands the window
 * layer hooks to wake and pump the loop and, under a GUI application only, to read and move the
 * cursor and read the screen size. Wakes from any thread queue one PumpWindowLayer call onto the
 * application. Each pump runs the pending messages and then rearms the timer. When the application
 * object is destroyed, the timer pointer is cleared and empty hooks are installed.
 */
#include "platform/win/QtMessagePump.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <atomic>

#include "platform/win/Windows.h"

namespace tidewatch::win {

namespace {

// Set by the first wake since the last pump, so later wakes find a pump already queued and post
// nothing more.
std::atomic<bool> pumpScheduled{false};
QTimer* timerWake = nullptr;

void ScheduleTimerWake() {
  if (timerWake == nullptr) return;
  const int due = MainThreadTimerDueIn();
  if (due < 0) {
    timerWake->stop();
  } else {
    timerWake->start(due);
  }
}

// A quit request of the toolkit is the application terminating, which ends
// the waits that keep the main thread live.
class TQuitWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Quit) SetApplicationTerminating();
    return QObject::eventFilter(watched, event);
  }
};

void Install() {
  auto* app = QCoreApplication::instance();
  timerWake = new QTimer(app);
  timerWake->setSingleShot(true);
  QObject::connect(timerWake, &QTimer::timeout, app, [] { PumpWindowLayer(); });
  QObject::connect(app, &QObject::destroyed, [] {
    timerWake = nullptr;
    SetToolkitHooks({});
  });
  app->installEventFilter(new TQuitWatcher(app));

  TToolkitHooks hooks;
  // Called from any thread; one pump is enough for everything queued so far.
  hooks.wakeMainThread = [] {
    if (pumpScheduled.exchange(true)) return;
    if (auto* instance = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(
          instance, [] { PumpWindowLayer(); }, Qt::QueuedConnection);
    }
  };
  hooks.pump = [](bool wait) {
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  };
  if (qobject_cast<QGuiApplication*>(app) != nullptr) {
    hooks.getCursorPos = [](POINT& point) {
      const QPoint pos = QCursor::pos();
      point = POINT{pos.x(), pos.y()};
      return true;
    };
    hooks.setCursorPos = [](int x, int y) {
      QCursor::setPos(x, y);
      return true;
    };
    hooks.screenMetric = [](int index) {
      const QScreen* screen = QGuiApplication::primaryScreen();
      // Without a primary screen, the same 1024 by 768 fallback that GetSystemMetrics uses when no
      // hook is set.
      if (screen == nullptr) return index == SM_CXSCREEN ? 1024 : 768;
      return index == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    };
  }
  SetToolkitHooks(std::move(hooks));
  ScheduleTimerWake();
}

Q_COREAPP_STARTUP_FUNCTION(Install)

}  // namespace

void PumpWindowLayer() {
  // Cleared before dispatching, so a wake raised by a message handled in this pump queues a fresh
  // pump rather than being lost.
  pumpScheduled = false;
  DispatchPendingMessages();
  ScheduleTimerWake();
}

}  // namespace tidewatch::win
