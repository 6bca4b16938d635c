// The program's start sequence (as in src/tidewatch.cpp) with one addition
// that a test cannot make from outside: once the window is up, it starts an
// update, as F5 does.

#include <QTimer>

#include "app/ActnList.h"
#include "app/Application.h"
#include "platform/registry/Registry.h"
#include "shell/uMainForm.h"

using namespace tidewatch;

int main(int argc, char* argv[]) {
  // Online whatever the machine's interfaces say.
  InstallRegistryFake({{{HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\RemoteAccess"},
                        {{"Remote Connection", std::string("\x01\0\0\0", 4)}}}});
  TApplication application(argc, argv);
  application.SetTitle("Rodavia - Tidewatch");
  auto* form = new TfrmMain(&application);
  application.SetMainForm(form);
  QTimer::singleShot(0, [form] { form->actGetXML->Execute(); });
  application.Run();
  return 0;
}
