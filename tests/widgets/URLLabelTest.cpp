/*
 * Tests TURLLabel against a TFakeShell, which records each address it is asked to open in Opened
 * and answers with its Accept flag. The tests check the hand cursor, the layout colour and the
 * sizing. A label turns purple and Visited only after the shell accepts an address, and it stays
 * that way. A blank URL makes the caption be opened instead, and a caption that is no web address
 * is never passed to the shell.
 */
#include "widgets/URLLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "support/Fakes.h"

using namespace tidewatch;

namespace {
// Colour the tests expect once a label has been visited.
constexpr TColor kPurple = RGB(0x80, 0x00, 0x80);
// Unvisited text colour, supplied through the label's font.
constexpr TColor kLayout = RGB(0x33, 0x33, 0x99);

class URLLabelTest : public testing::Test {
 protected:
  URLLabelTest() {
    for (TURLLabel* label : {&first, &second}) {
      // The width of 93 is given here, but Width is expected to follow the caption; only the
      // height of 13 is expected to stay.
      label->SetBounds(0, 0, 93, 13);
      label->SetFont(TFont{"MS Sans Serif", 11, kLayout, 0});
    }
    first.SetCaption("Rodavia");
    first.SetURL("http://www.rodavia.example/cartype.asp?Series=928&brand=143");
    second.SetCaption("second");
    second.SetURL("http://second.example");
  }

  void ClickWithTheMouse(TURLLabel& label) {
    QPointF inside(5, 5);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The press reports the left button as held and the release reports none, as a real click
      // does; the point (5, 5) lies inside the 93 by 13 label.
      QMouseEvent event(type, inside, label.Widget()->mapToGlobal(inside), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(label.Widget(), &event);
    }
  }

  TFakeShell shell;
  TURLLabel first{nullptr};
  TURLLabel second{nullptr};
};
}  // namespace

TEST_F(URLLabelTest, ShowsAHandCursorAndItsLayoutColour) {
  EXPECT_EQ(first.Cursor(), crHandPoint);
  EXPECT_EQ(first.Widget()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(first.TextColor(), kLayout);
  EXPECT_FALSE(first.Visited());
}

TEST_F(URLLabelTest, TheWidthFollowsTheCaptionAndTheHeightTheLayout) {
  int shortWidth = first.Width();
  EXPECT_GT(shortWidth, 0);
  first.SetCaption("http://www.rodavia.example");
  EXPECT_GT(first.Width(), shortWidth);
  EXPECT_EQ(first.Height(), 13);
  EXPECT_EQ(first.Widget()->width(), first.Width());
}

TEST_F(URLLabelTest, AnAcceptedAddressTurnsOnlyThatLabelPurple) {
  int clicks = 0;
  first.OnClick = [&](TObject*) { ++clicks; };
  ClickWithTheMouse(first);
  // One mouse click opens the URL exactly once and fires OnClick exactly once.
  EXPECT_EQ(shell.Opened, std::vector<std::string>{
                              "http://www.rodavia.example/cartype.asp?Series=928&brand=143"});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(first.Visited());
  EXPECT_EQ(first.TextColor(), kPurple);
  // Visited state belongs to each label, so second keeps the layout colour.
  EXPECT_EQ(second.TextColor(), kLayout);

  // It stays purple, whatever the desktop says later.
  shell.Accept = false;
  first.Click();
  EXPECT_EQ(first.TextColor(), kPurple);
}

TEST_F(URLLabelTest, ARefusedAddressLeavesTheColourUntilOneIsAccepted) {
  shell.Accept = false;
  first.Click();
  // A refused address is still handed to the shell, but the colour is left unchanged.
  EXPECT_EQ(shell.Opened.size(), 1u);
  EXPECT_FALSE(first.Visited());
  EXPECT_EQ(first.TextColor(), kLayout);

  shell.Accept = true;
  first.Click();
  EXPECT_EQ(first.TextColor(), kPurple);
}

TEST_F(URLLabelTest, WithoutAnAddressTheCaptionIsOpened) {
  first.SetCaption("http://www.rodavia.example");
  // An empty URL and one of only whitespace both count as no address.
  for (const char* url : {"", " ", " \t "}) {
    shell.Opened.clear();
    first.SetURL(url);
    first.Click();
    EXPECT_EQ(shell.Opened, std::vector<std::string>{"http://www.rodavia.example"})
        << '"' << url << '"';
  }
  // A caption that is no web address is refused, and the label stays unvisited.
  TURLLabel fresh{nullptr};
  fresh.SetCaption("Rodavia");
  shell.Opened.clear();
  fresh.Click();
  // Unlike a refused address, a caption that is no web address never reaches the shell.
  EXPECT_TRUE(shell.Opened.empty());
  EXPECT_FALSE(fresh.Visited());
}
