#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Forms.h"
#include "app/SysUtils.h"
#include "support/Fakes.h"
#include "widgets/Panel.h"

TEST(Forms, ACloseQueryThatFailsShowsTheErrorAndKeepsTheWindowOpen) {
  TFakeMessageBoxes boxes;
  TForm form(nullptr);
  form.Show();
  int attempts = 0;
  form.OnCloseQuery = [&](TObject*, bool&) {
    if (++attempts == 1) throw Exception("Unable to write to x");
  };
  form.Close();
  EXPECT_TRUE(form.Visible());
  ASSERT_EQ(boxes.Calls.size(), 1u);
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
