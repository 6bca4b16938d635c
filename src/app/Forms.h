#pragma once

#include "app/Controls.h"

class QEventLoop;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };
enum TFormBorderStyle { bsSizeable, bsDialog, bsNone };

// A top-level window. Its close runs OnCloseQuery first; an error escaping
// that handler is shown and the window stays open.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  void SetClientSize(int width, int height);
  void SetBorderStyle(TFormBorderStyle style);
  // Places the window in the centre of the desktop.
  void CenterOnScreen();

  void Show();
  // Paints the window now, before the message loop runs.
  void Update();
  // Asks to close: OnCloseQuery decides, then the window hides and, for the
  // main form, the program ends.
  void Close();
  // Shows the window modally and returns once it has closed.
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);

  // Runs OnCreate as the form's creation does: an error is shown, not thrown.
  void DoCreate();

  TNotifyEvent OnCreate;
  TEvent<TObject*, bool&> OnCloseQuery;
  TNotifyEvent OnClose;

 protected:
  void CaptionChanged() override;

 private:
  bool CloseQuery();
  int modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
};
