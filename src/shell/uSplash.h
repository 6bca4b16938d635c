#pragma once

#include "app/Forms.h"

namespace tidewatch {

class TImage;
class TPanel;

// The picture shown while the program starts.
class TfrmSplash : public TForm {
 public:
  explicit TfrmSplash(TComponent* owner);

  TPanel* Panel1;
  TImage* Image1;
};

}  // namespace tidewatch
