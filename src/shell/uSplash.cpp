/*
 * Builds a borderless, centred 319×240 window. A panel covers it, and the panel holds a picture
 * loaded from a fixed path.
 */
#include "shell/uSplash.h"

#include "widgets/Image.h"
#include "widgets/Panel.h"

namespace tidewatch {

TfrmSplash::TfrmSplash(TComponent* owner) : TForm(owner) {
  SetName("frmSplash");
  SetBorderStyle(bsNone);
  SetClientSize(319, 240);
  CenterOnScreen();
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetBounds(0, 0, 321, 241);
  Image1 = new TImage(this);
  Image1->SetParent(Panel1);
  Image1->SetBounds(0, 1, 320, 241);
  Image1->LoadFromFile(":/pictures/splash.jpg");
}

}  // namespace tidewatch
