// Grabs the About box, one picture per tab, for a person to look at:
// grab_about <output folder>.

#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <filesystem>

#include "app/Application.h"
#include "shell/uAbout.h"
#include "widgets/PageControl.h"

using namespace tidewatch;

int main(int argc, char** argv) {
  // Without an output folder it exits with 2.
  if (argc < 2) {
    std::fprintf(stderr, "usage: grab_about <output folder>\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string out = std::filesystem::absolute(argv[1]).string() + "/";
  TApplication application(argc, argv);
  application.SetTitle("Rodavia - Tidewatch");

  TfrmAbout about(nullptr);
  about.Show();
  // PageCount() bounds the loop, so every tab is saved. File names count from 1, so tab 0 goes to
  // about-tab1.png.
  for (int tab = 0; tab < about.RzPageControl1->PageCount(); ++tab) {
    about.RzPageControl1->SetActivePageIndex(tab);
    // Five rounds of events let the newly chosen tab paint before it is grabbed.
    for (int i = 0; i < 5; ++i) application.ProcessMessages();
    about.Widget()->grab().save(
        QString::fromStdString(out + "about-tab" + std::to_string(tab + 1) + ".png"));
  }
  return 0;
}
