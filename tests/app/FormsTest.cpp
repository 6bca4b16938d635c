/*
 * Checks forms against the application and the window layer. It covers close queries, the main
 * form ending the program, the alignment of child controls, and whether HWND calls and the Qt
 * widget stay in step.
 */
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Forms.h"
#include "app/SysUtils.h"
#include "support/Fakes.h"
#include "widgets/Panel.h"

#include <QWidget>

using namespace tidewatch;
using namespace tidewatch::win;

TEST(Forms, ACloseQueryThatFailsShowsTheErrorAndKeepsTheWindowOpen) {
  TFakeMessageBoxes boxes;
  TForm form(nullptr);
  form.Show();
  int attempts = 0;
  form.OnCloseQuery = [&](TObject*, bool&) {
    // Only the first query throws, so the second Close goes through.
    if (++attempts == 1) throw Exception("Unable to write to x");
  };
  form.Close();
  EXPECT_TRUE(form.Visible());
  ASSERT_EQ(boxes.Calls.size(), 1u);
  // The error text gains a full stop when shown.
  EXPECT_EQ(boxes.Calls[0].Text, "Unable to write to x.");
  form.Close();
  EXPECT_FALSE(form.Visible());
}

TEST(Forms, ClosingTheMainFormEndsTheProgram) {
  TForm form(nullptr);
  Application->SetMainForm(&form);
  form.Show();
  form.Close();
  EXPECT_TRUE(Application->Terminated());
  // Reset so later tests' forms are not taken as the main form.
  Application->SetMainForm(nullptr);
}

TEST(Forms, AlignedControlsShareTheClientArea) {
  TForm form(nullptr);
  form.SetClientSize(694, 563);
  auto place = [&](TAlign align, int w, int h) {
    auto* c = new TPanel(&form);
    c->SetParent(&form);
    c->SetBounds(0, 0, w, h);
    c->SetAlign(align);
    return c;
  };
  // Placed in this order, each control takes from what the earlier ones left. The top takes 48
  // across 694, and the bottom takes 19 from 544 to 563. The left takes 180 wide over the 496
  // between them, and the client gets the rest, 514 wide.
  TControl* top = place(alTop, 10, 48);
  TControl* bottom = place(alBottom, 10, 19);
  TControl* left = place(alLeft, 180, 10);
  TControl* client = place(alClient, 1, 1);
  EXPECT_EQ(top->Width(), 694);
  EXPECT_EQ(bottom->Top(), 544);
  EXPECT_EQ(left->Top(), 48);
  EXPECT_EQ(left->Height(), 496);
  EXPECT_EQ(client->Left(), 180);
  EXPECT_EQ(client->Width(), 514);
  EXPECT_EQ(client->Height(), 496);
}

TEST(Forms, TheWindowLayerAndTheRealWindowFollowEachOther) {
  TForm form(nullptr);
  const HWND hwnd = form.Handle();
  QWidget* window = form.Widget();
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_TRUE(window->isVisible());
  ShowWindow(hwnd, SW_SHOWMINIMIZED);
  EXPECT_TRUE(window->isMinimized());
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(window->isMinimized());
  SetWindowText(hwnd, "Renamed");
  EXPECT_EQ(window->windowTitle().toStdString(), "Renamed");

  window->showMinimized();
  EXPECT_TRUE(IsIconic(hwnd));
  window->showMaximized();
  EXPECT_TRUE(IsZoomed(hwnd));
  window->hide();
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST(Forms, TheCloseMessageAsksTheFormAndNeverDestroysIt) {
  TForm form(nullptr);
  form.Show();
  bool allow = false;
  form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
  // Both the system close command and WM_CLOSE go through OnCloseQuery.
  SendMessage(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(form.Visible());
  allow = true;
  SendMessage(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form.Visible());
  // Closing only hides the form; its handle stays valid.
  EXPECT_TRUE(IsWindow(form.Handle()));
}

TEST(Forms, LogOffClosesTheMainFormAsItsCloseBoxDoes) {
  TForm form(nullptr);
  Application->SetMainForm(&form);
  form.Show();
  bool asked = false;
  form.OnCloseQuery = [&](TObject*, bool&) { asked = true; };
  // Returning 1 lets the session end; the close query is still asked and the form is hidden.
  EXPECT_EQ(SendMessage(form.Handle(), WM_QUERYENDSESSION, 0, 0), 1);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(form.Visible());
  Application->SetMainForm(nullptr);
}
