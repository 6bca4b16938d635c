// Grabs the program's windows, as built from a program folder, into PNG files
// for a person to look at: grab <program folder> <output folder>.

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QTextBrowser>
#include <QWidget>
#include <cstdio>
#include <filesystem>

#include "app/Application.h"
#include "news/Catalogue.h"
#include "platform/files/Files.h"
#include "shell/uMainForm.h"
#include "shell/uSplash.h"
#include "widgets/HTMLView.h"
#include "widgets/PageControl.h"

using namespace tidewatch;

int main(int argc, char** argv) {
  // With too few arguments it exits with 2 before any window is made.
  if (argc < 3) {
    std::fprintf(stderr, "usage: grab <program folder> <output folder>\n");
    return 2;
  }
  // The final 0 keeps a platform the caller already chose.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The trailing slashes let output file names be appended directly.
  std::string folder = std::filesystem::absolute(argv[1]).string() + "/";
  std::string out = std::filesystem::absolute(argv[2]).string() + "/";
  TApplication application(argc, argv);
  application.SetTitle("Rodavia - Tidewatch");
  SetExecutableFolder(folder);
  // The executable folder and the current directory both point at the program folder, so the forms
  // find db/ and news/ either way.
  std::filesystem::current_path(folder);

  TfrmSplash splash(nullptr);
  splash.Show();
  splash.Update();
  splash.Widget()->grab().save(QString::fromStdString(out + "splash.png"));
  splash.Hide();

  TfrmMain main(nullptr);
  main.Show();
  // Twenty rounds of pending events let the window lay out and paint before the grab; the later
  // steps use five.
  for (int i = 0; i < 20; ++i) application.ProcessMessages();
  main.Widget()->grab().save(QString::fromStdString(out + "main.png"));
  // With the window active the list holds the focus and shows its mark.
  main.Widget()->activateWindow();
  for (int i = 0; i < 20; ++i) application.ProcessMessages();
  main.Widget()->grab().save(QString::fromStdString(out + "main-focus.png"));
  const char* tabs[] = {"main-news.png", "main-models.png", "main-buy.png", "main-bbs.png"};
  // Pages 1 to 3 take the names tabs[1] to tabs[3].
  for (int page = 1; page < 4; ++page) {
    main.RzPageControl1->SetActivePageIndex(page);
    for (int i = 0; i < 5; ++i) application.ProcessMessages();
    main.Widget()->grab().save(QString::fromStdString(out + tabs[page]));
  }
  // The list in its other two layouts, then the smallest window.
  for (auto [tag, name] : {std::pair{6, "main-price.png"}, std::pair{9, "main-forum.png"}}) {
    PickCategory(main.News, tag);
    for (int i = 0; i < 5; ++i) application.ProcessMessages();
    main.Widget()->grab().save(QString::fromStdString(out + name));
  }
  main.ShowProgress();
  main.SetProgress(47);
  for (int i = 0; i < 5; ++i) application.ProcessMessages();
  main.Widget()->grab().save(QString::fromStdString(out + "main-update.png"));
  main.HideProgress();
  // The cast relies on the HTML view's widget being a QTextBrowser.
  auto* browser = static_cast<QTextBrowser*>(main.htmlviewMain->Widget());
  browser->selectAll();
  // createStandardContextMenu hands ownership to the caller, hence the delete after the grab.
  QMenu* menu = browser->createStandardContextMenu();
  menu->adjustSize();
  menu->grab().save(QString::fromStdString(out + "item-view-menu.png"));
  delete menu;
  main.SetBounds(main.Left(), main.Top(), 1, 1);
  main.FrameResized();
  for (int i = 0; i < 5; ++i) application.ProcessMessages();
  main.Widget()->grab().save(QString::fromStdString(out + "main-smallest.png"));
  return 0;
}
