#pragma once

#include "app/Forms.h"

namespace tidewatch {

class TButton;
class TGroupBox;
class TImage;
class TPageControl;
class TPanel;
class TStatusPane;
class TTabSheet;
class TURLLabel;
class TacRichLabel;

// The About box: what the program is, who made it, its version and two
// links to the portal. Created when asked for and shown modally.
class TfrmAbout : public TForm {
 public:
  explicit TfrmAbout(TComponent* owner);

  TPanel* RzPanel1;
  TPageControl* RzPageControl1;
  TTabSheet* TabSheet1;
  TTabSheet* TabSheet2;
  TGroupBox* RzGroupBox1;
  TImage* Image1;
  TacRichLabel* acRichLabel1;
  TURLLabel* RzURLLabel1;
  TGroupBox* RzGroupBox2;
  TacRichLabel* acRichLabel2;
  TURLLabel* RzURLLabel2;
  TStatusPane* RzVersionInfoStatus1;
  TButton* RzBitBtn1;

  void RzBitBtn1Click(TObject* sender);
};

}  // namespace tidewatch
