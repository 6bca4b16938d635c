#include "app/Application.h"

#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTranslator>
#include <csignal>
#include <cstdlib>

#include "app/Fonts.h"
#include "app/Forms.h"
#include "app/QtBridge.h"
#include "app/SysUtils.h"
#include "platform/win/MessageBox.h"
#include "platform/win/QtMessagePump.h"
#include "platform/win/Taskbar.h"
#include "platform/win/Windows.h"

// The pictures live in a static library, whose resource registration the
// linker would drop unless something refers to it. It must
// stand outside any namespace.
static void InitPictures() {
  Q_INIT_RESOURCE(pictures);
}

namespace tidewatch {

using namespace win;

TApplication* Application = nullptr;

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Caught from the very start, so that a signal that comes while the program
// is still starting waits in the pipe until the program can act on it.
void CatchTerminationSignals() {
  if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
}

// Log-off and the termination signals ask the program to close.
void WatchForTermination(TApplication* app) {
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [app](QSessionManager&) {
      // The main window hears of a log-off through its procedure, where hooks see it.
      if (app->MainForm() != nullptr && app->MainForm()->Handle() != nullptr) {
        CloseMessageBoxes();
        SendMessage(app->MainForm()->Handle(), WM_QUERYENDSESSION, 0, 0);
      } else {
        app->RequestClose();
      }
    });
  }
  if (signalPipe[0] < 0) return;
  auto* notifier =
      new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [app] {
    char buffer[16];
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    app->RequestClose();
  });
}

}  // namespace

namespace {
// The toolkit's own texts (context menus, standard buttons) in Chinese, from
// the translations the system ships for the toolkit; once a process.
void TranslateToolkit() {
  static bool done = false;
  if (done || QCoreApplication::instance() == nullptr) return;
  done = true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
  CatchTerminationSignals();
  // On X, the toolkit's shared-memory path waits for the server's reply
  // after each update it sends: a round trip, and a second wake-up for every
  // tick of the clock. A window this size goes through the socket as fast.
  // The user's own setting stands, and programs started from here (a
  // browser) do not inherit ours.
  const bool shmChosen = std::getenv("QT_XCB_NO_MITSHM") != nullptr;
  if (!shmChosen) setenv("QT_XCB_NO_MITSHM", "1", 1);
  if (QCoreApplication::instance() == nullptr) toolkit_ = new QApplication(argc, argv);
  if (!shmChosen) unsetenv("QT_XCB_NO_MITSHM");
  InitPictures();
  SetUpFonts();
  TranslateToolkit();
  Application = this;
  CreateHandle();
  WatchForTermination(this);
}

TApplication::TApplication() : TComponent(nullptr) {
  InitPictures();
  SetUpFonts();
  TranslateToolkit();
  Application = this;
  CreateHandle();
}

TApplication::~TApplication() {
  DestroyComponents();
  DestroyWindow(handle_);
  if (Application == this) Application = nullptr;
  delete toolkit_;
}

void TApplication::CreateHandle() {
  RegisterClass(WNDCLASS{"TApplication", MakeWndProc(&DefWindowProc)});
  // Shown from the start: the entry belongs to the program as long as it runs
  // on the desktop, whatever its main form does.
  handle_ =
      CreateWindowEx(0, "TApplication", title_, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 0);
  TWindowPeer peer;
  peer.show = [this](int command) {
    if (mainForm_ != nullptr) SetTaskbarEntry(mainForm_->Widget(), command != SW_HIDE);
  };
  SetWindowPeer(handle_, std::move(peer));
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  SetWindowText(handle_, title);
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
  PumpWindowLayer();
}

void TApplication::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  if (cursor_ != crDefault) QApplication::restoreOverrideCursor();
  if (cursor != crDefault) QApplication::setOverrideCursor(ToQCursor(cursor));
  cursor_ = cursor;
}

void TApplication::Terminate() {
  terminated_ = true;
  // Waits for transfers end at once from here on, also when the loop that
  // must end is a nested one.
  SetApplicationTerminating();
  if (QCoreApplication::instance() != nullptr) QCoreApplication::quit();
}

void TApplication::RequestClose() {
  CloseMessageBoxes();
  // Hidden in the notification area or not, the main window closes as its
  // close box closes it, so that what it saves on close is saved. Before it
  // exists there is nothing of this run to save.
  if (mainForm_ != nullptr) {
    mainForm_->Close();
  } else {
    Terminate();
  }
}

void TApplication::Run() {
  if (terminated_) return;
  if (mainForm_ != nullptr && ShowMainForm) mainForm_->Show();
  if (!terminated_ && QCoreApplication::instance() != nullptr) QCoreApplication::exec();
}

void TApplication::HandleException(TObject* sender) {
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    if (OnException) {
      OnException(sender, error);
    } else {
      ShowException(error);
    }
  } catch (...) {
    ShowException(Exception("Unknown error"));
  }
}

void TApplication::ShowException(const std::exception& error) {
  std::string text = error.what();
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  MessageBox(text, title_, MB_OK | MB_ICONERROR);
}

}  // namespace tidewatch
