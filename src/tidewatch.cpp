#include "app/Application.h"
#include "common/Portal.h"
#include "shell/uMainForm.h"
#include "shell/uSplash.h"

using namespace tidewatch;

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  auto* splash = new TfrmSplash(nullptr);
  splash->Show();
  splash->Update();
  // The title comes before the main window: the single-instance check names
  // its lock after it while the window is being built.
  application.SetTitle(kApplicationTitle);
  application.SetMainForm(new TfrmMain(&application));
  splash->Hide();
  delete splash;
  application.Run();
  return 0;
}
