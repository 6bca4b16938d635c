// Every text of the windows' fixed layouts, in the fonts the installed faces
// give it, must fit the height its control leaves it: the font's whole line,
// and the glyphs as drawn, shadows included, with nothing cut off.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include "app/QtBridge.h"
#include "news/Catalogue.h"
#include "shell/acRichLabel.h"
#include "shell/uAbout.h"
#include "shell/uMainForm.h"
#include "support/Fakes.h"
#include "widgets/AdvListView.h"
#include "widgets/Button.h"
#include "widgets/GroupBar.h"
#include "widgets/Label.h"
#include "widgets/PageControl.h"
#include "widgets/Panel.h"
#include "widgets/StatusBar.h"
#include "widgets/URLLabel.h"

using namespace tidewatch;

namespace {

// One text as a control draws it, in its window's coordinates.
struct TTextBox {
  // Name labels the failure trace; Font and Text are what the control draws.
  std::string Name;
  QFont Font;
  QString Text;
  QRect Drawn;      // the rectangle the text is drawn into
  QRect Clear;      // what the glyphs must stay inside
  QRect Container;  // what the drawn rectangle must stay inside
  bool Centred;     // vertically, or at the top
  QPoint Shadow{};  // where a second copy is drawn, if any
};

// Mapping to the top-level window puts boxes from different parents into one coordinate system, so
// a control can be compared with its parent.
QRect InWindow(const QWidget* widget, QRect rect) {
  return rect.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
}

QRect InWindow(const QWidget* widget) {
  return InWindow(widget, widget->rect());
}

// contentsRect leaves out the widget's contents margins, the area a child must stay inside.
QRect ContentsInWindow(const QWidget* widget) {
  return InWindow(widget, widget->contentsRect());
}

// TRect holds left, top, width and height, the order QRect's constructor takes.
QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width, r.Height);
}

// Places the text as the control would: at the top of Drawn, or centred by half the spare height,
// with the baseline one ascent lower. A 20-pixel box at top 100 with a 16-pixel line puts the line
// at 102.
void ExpectFits(const TTextBox& box) {
  SCOPED_TRACE(box.Name + " \"" + FromQString(box.Text) + "\" in " +
               FromQString(QFontInfo(box.Font).family()));
  QFontMetrics metrics(box.Font);
  EXPECT_LE(metrics.height(), box.Drawn.height()) << "the font's line is taller than its place";
  EXPECT_LE(metrics.height(), box.Clear.height()) << "the font's line is taller than its place";
  int top = box.Drawn.top();
  if (box.Centred) top += (box.Drawn.height() - metrics.height()) / 2;
  // tightBoundingRect is relative to a baseline at the origin, so it is moved to the text's left
  // edge and baseline.
  QRect ink =
      metrics.tightBoundingRect(box.Text).translated(box.Drawn.left(), top + metrics.ascent());
  // The shadow copy's ink counts too, so a one-pixel shadow at the bottom edge fails as cut off.
  ink = ink.united(ink.translated(box.Shadow));
  EXPECT_GE(ink.top(), box.Clear.top()) << "glyphs cut off above";
  EXPECT_LE(ink.bottom(), box.Clear.bottom()) << "glyphs cut off below";
  // Only the vertical reach is checked here; widths are not.
  EXPECT_GE(box.Drawn.top(), box.Container.top()) << "the control reaches out of its parent";
  EXPECT_LE(box.Drawn.bottom(), box.Container.bottom()) << "the control reaches out of its parent";
}

TTextBox LabelBox(const std::string& name, const TLabel* label) {
  const QWidget* widget = label->Widget();
  QRect rect = InWindow(widget);
  // A label with a shadow colour draws a second copy one pixel right and down.
  QPoint shadow = label->ShadowColor() != clNone ? QPoint(1, 1) : QPoint();
  // Labels draw from the top of their own rectangle and must stay inside their parent's contents.
  return {name,  widget->font(), ToQString(label->Caption()),
          rect,  rect,           ContentsInWindow(widget->parentWidget()),
          false, shadow};
}

TTextBox URLLabelBox(const std::string& name, const TURLLabel* label, QRect container) {
  const QWidget* widget = label->Widget();
  QRect rect = InWindow(widget);
  // A raised URL label draws a second copy one pixel up and left.
  QPoint raised = label->TextStyle() == tsRaised ? QPoint(-1, -1) : QPoint();
  return {name, widget->font(), ToQString(label->Caption()), rect, rect, container, true, raised};
}

TTextBox PaneBox(const std::string& name, const TControl* pane) {
  // The pane's widget is cast to QLabel; its text is centred in the contents rectangle and must
  // stay within the label's parent.
  const auto* label = static_cast<const QLabel*>(pane->Widget());
  QRect inner = ContentsInWindow(label);
  return {name, label->font(), label->text(), inner, inner, InWindow(label->parentWidget()), true};
}

TTextBox ButtonBox(const std::string& name, const TButton* button) {
  const QWidget* widget = button->Widget();
  QRect rect = InWindow(widget);
  // & marks a mnemonic and is not drawn, so it is removed before measuring.
  return {name, widget->font(), ToQString(button->Caption()).remove(QLatin1Char('&')),
          rect, rect,           ContentsInWindow(widget->parentWidget()),
          true};
}

// The tabs, each in bold as when it is the current one.
void AddTabs(std::vector<TTextBox>& boxes, const std::string& name, const TPageControl* pages) {
  const QTabBar* bar = static_cast<const QTabWidget*>(pages->Widget())->tabBar();
  QFont bold = bar->font();
  bold.setBold(true);
  for (int i = 0; i < bar->count(); ++i) {
    QRect tab = InWindow(bar, bar->tabRect(i));
    // Each tab's text must stay within the tab bar.
    boxes.push_back({name + " tab", bold, bar->tabText(i), tab, tab, InWindow(bar), true});
  }
}

// Captions in bold, entries in the bar's font, each inside its group's frame.
void AddGroupBar(std::vector<TTextBox>& boxes, const TGroupBar* bar) {
  const QWidget* widget = bar->Widget();
  QFont bold = widget->font();
  bold.setBold(true);
  for (const TGroup* group : bar->Groups()) {
    // The group's frame holds the caption and the entries; the caption runs from the frame's top
    // to just above GroupTop.
    QRect frame = InWindow(widget, ToQRect(bar->GroupRect(group)));
    QRect caption = frame;
    // GroupTop is in the bar's coordinates, so a one-pixel rectangle there is mapped to the window
    // to find the caption's bottom.
    caption.setBottom(InWindow(widget, QRect(0, bar->GroupTop(group), 1, 1)).top() - 1);
    boxes.push_back(
        {"group caption", bold, ToQString(group->Caption()), caption, caption, frame, true});
    for (const TGroupItem* item : group->Items()) {
      QRect entry = InWindow(widget, ToQRect(bar->ItemRect(item)));
      boxes.push_back(
          {"group entry", widget->font(), ToQString(item->Caption()), entry, entry, frame, true});
    }
  }
}

// The header's captions above its bottom line, and the first row.
void AddList(std::vector<TTextBox>& boxes, const TAdvListView* list) {
  auto* tree = static_cast<QTreeWidget*>(list->Widget());
  QHeaderView* header = tree->header();
  for (int column = 0; column < header->count(); ++column) {
    QString caption = tree->headerItem()->text(column);
    // Empty header captions draw nothing and are skipped.
    if (caption.isEmpty()) continue;
    QRect section = InWindow(header, QRect(header->sectionViewportPosition(column), 0,
                                           header->sectionSize(column), header->height()));
    // The bottom pixel of a section is the header's dividing line, so captions must end above it.
    QRect aboveLine = section.adjusted(0, 0, 0, -1);
    boxes.push_back(
        {"list header", header->font(), caption, aboveLine, aboveLine, InWindow(header), true});
  }
  QTreeWidgetItem* first = tree->topLevelItem(0);
  // An ASSERT in a void helper returns from it, so an empty list adds no row boxes and fails the
  // test.
  ASSERT_NE(first, nullptr);
  // visualItemRect is in viewport coordinates, so the row is mapped from the viewport.
  QRect row = InWindow(tree->viewport(), tree->visualItemRect(first));
  for (int column = 0; column < tree->columnCount(); ++column) {
    if (first->text(column).isEmpty()) continue;
    // Rows use the list's own font turned into a QFont, and each cell's text must fit the whole
    // row height.
    boxes.push_back({"list row", ToQFont(list->Font()), first->text(column), row, row, row, true});
  }
}

// Each line of a coloured label on its own line pitch, inside the frame.
void AddRichLabel(std::vector<TTextBox>& boxes, const std::string& name,
                  const TacRichLabel* label) {
  const QWidget* widget = label->Widget();
  QRect whole = InWindow(widget);
  // One pixel of frame at the top, and the shadow plus one pixel at the bottom, lie outside the
  // clear area.
  QRect framed = whole.adjusted(0, 1, 0, -TRichText::ShadowWidth - 1);
  // Lines start below the vertical margin and step by LineHeight; with LineHeight 16 the third
  // line starts 32 pixels below the first.
  int top = framed.top() + TRichText::MarginVert;
  for (const TTextLine& line : label->Lines()) {
    QString text;
    // A line's runs are joined and measured as one string in the widget's font.
    for (const TTextRun& run : line) text += ToQString(run.Text);
    QRect pitch(whole.left(), top, whole.width(), label->LineHeight());
    boxes.push_back({name, widget->font(), text, pitch, framed, framed, true});
    top += label->LineHeight();
  }
}

// The fixture keeps a program folder and fakes for message boxes and the shell alive while each
// form exists.
class TextFitTest : public testing::Test {
 protected:
  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TFakeShell shell;
};

}  // namespace

TEST_F(TextFitTest, EveryTextOfTheMainWindowFitsInEachListLayout) {
  TfrmMain form(nullptr);
  form.Show();
  QApplication::processEvents();
  // Categories 1, 6 and 9 each give the list its own layout, so every layout is measured.
  for (int tag : {1, 6, 9}) {
    SCOPED_TRACE("category " + std::to_string(tag));
    PickCategory(form.News, tag);
    // Events are processed so the layout settles before anything is measured.
    QApplication::processEvents();
    std::vector<TTextBox> texts = {
        LabelBox("RzLabel1", form.RzLabel1),
        LabelBox("lblKind", form.lblKind),
        LabelBox("lblBigTitle", form.lblBigTitle),
        LabelBox("lblGetXMLProgress", form.lblGetXMLProgress),
        PaneBox("RzFieldStatus_text", form.RzFieldStatus_text),
        PaneBox("RzClockStatus", form.RzClockStatus),
    };
    for (auto [name, button] : {std::pair{"btnGetXML", form.btnGetXML},
                                {"btnHelp", form.btnHelp},
                                {"btnShare", form.btnShare},
                                {"btnFeedback", form.btnFeedback},
                                {"btnAbout", form.btnAbout},
                                {"btnHome", form.btnHome}}) {
      texts.push_back(ButtonBox(name, button));
    }
    AddTabs(texts, "RzPageControl1", form.RzPageControl1);
    for (TGroupBar* bar :
         {form.RzGroupBar1, form.RzGroupBar2, form.RzGroupBar3, form.RzGroupBar4}) {
      AddGroupBar(texts, bar);
    }
    // Each URL label belongs to the last group of RzGroupBar4 whose top is at or above the label's
    // top, and must fit inside that group's frame.
    for (TURLLabel* link : form.RzURLLabel) {
      const TGroup* group = nullptr;
      for (const TGroup* g : form.RzGroupBar4->Groups()) {
        if (form.RzGroupBar4->GroupTop(g) <= link->Top()) group = g;
      }
      // A label above every group ends the test here.
      ASSERT_NE(group, nullptr);
      QRect frame =
          InWindow(form.RzGroupBar4->Widget(), ToQRect(form.RzGroupBar4->GroupRect(group)));
      texts.push_back(URLLabelBox(link->Name(), link, frame));
    }
    AddList(texts, form.listviewNews);
    for (const TTextBox& text : texts) ExpectFits(text);
  }
}

TEST_F(TextFitTest, EveryTextOfTheAboutBoxFits) {
  TfrmAbout about(nullptr);
  about.Show();
  QApplication::processEvents();
  // The about box's URL labels are checked against their parent's contents, as no group frame
  // holds them.
  std::vector<TTextBox> texts = {
      PaneBox("RzVersionInfoStatus1", about.RzVersionInfoStatus1),
      ButtonBox("RzBitBtn1", about.RzBitBtn1),
      URLLabelBox("RzURLLabel1", about.RzURLLabel1,
                  ContentsInWindow(about.RzURLLabel1->Widget()->parentWidget())),
      URLLabelBox("RzURLLabel2", about.RzURLLabel2,
                  ContentsInWindow(about.RzURLLabel2->Widget()->parentWidget())),
  };
  AddTabs(texts, "RzPageControl1", about.RzPageControl1);
  AddRichLabel(texts, "acRichLabel1", about.acRichLabel1);
  AddRichLabel(texts, "acRichLabel2", about.acRichLabel2);
  for (const TTextBox& text : texts) ExpectFits(text);
}
