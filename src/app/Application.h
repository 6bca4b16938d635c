#pragma once

#include <exception>
#include <string>

#include "app/Classes.h"
#include "app/Events.h"
#include "app/Graphics.h"
#include "platform/win/Windows.h"

class QApplication;

namespace tidewatch {

class TForm;

// The program as a whole: its title, its main window, its message loop and
// the box that shows an error escaping a handler.
class TApplication : public TComponent {
 public:
  // Uses the toolkit's application object when one exists already (tests
  // make their own); otherwise makes one from the command line.
  TApplication(int& argc, char** argv);
  TApplication();
  ~TApplication() override;

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  // The hidden application window, titled with the title. Its shown state is
  // the program's taskbar entry: hiding it takes the main form out of the
  // desktop's task list, showing it puts the form back.
  win::HWND Handle() const { return handle_; }

  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* form) { mainForm_ = form; }
  // Whether Run shows the main form; a second copy of the program clears it.
  bool ShowMainForm = true;

  // Runs what is pending in the main thread's queues, then returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // A close asked for from outside (a termination signal, log-off): the
  // boxes open go, then the main window closes, or the start-up ends
  // without showing it when it is not yet built.
  void RequestClose();
  // Shows the main form (unless told not to) and runs the message loop until
  // Terminate or the main form closes.
  void Run();

  // The mouse cursor over every window of the program; crDefault lets each
  // control show its own again.
  void SetCursor(TCursor cursor);
  TCursor Cursor() const { return cursor_; }

  // Call from a catch block: shows the error in flight, or hands it to
  // OnException when that is assigned.
  void HandleException(TObject* sender);
  void ShowException(const std::exception& error);

  TEvent<TObject*, const std::exception&> OnException;

 private:
  void CreateHandle();

  QApplication* toolkit_ = nullptr;
  win::HWND handle_ = nullptr;
  std::string title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  TCursor cursor_ = crDefault;
};

extern TApplication* Application;

// Runs `handler` the way every handler fed from the toolkit runs: an error
// that escapes it goes to Application->HandleException.
template <class F>
void Guarded(TObject* sender, F&& handler) {
  try {
    handler();
  } catch (...) {
    if (Application != nullptr) Application->HandleException(sender);
  }
}

}  // namespace tidewatch
