#include "app/Application.h"
#include "shell/uMainForm.h"

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  application.SetTitle("Rodavia - Tidewatch");
  application.SetMainForm(new TfrmMain(&application));
  application.Run();
  return 0;
}
