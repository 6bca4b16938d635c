#include "news/NewsFixture.h"

#include "app/Application.h"
#include "app/Timers.h"
#include "news/ItemPage.h"
#include "platform/codepage/CodePage.h"
#include "widgets/AdvListView.h"
#include "widgets/HTMLView.h"
#include "widgets/Image.h"
#include "widgets/Label.h"
#include "widgets/StatusBar.h"

NewsTest::NewsTest() : form(std::make_unique<TForm>(nullptr)) {
  TForm* f = form.get();
  f->SetClientSize(694, 563);
  window.listviewNews = new TAdvListView(f);
  window.listviewNews->SetParent(f);
  window.listviewNews->SetBounds(0, 0, 500, 200);
  window.htmlviewMain = new THTMLView(f);
  window.htmlviewMain->SetPictureFolders(ItemPictureFolders());
  window.lblKind = new TLabel(f);
  window.lblBigTitle = new TLabel(f);
  window.imageBigTitleRD = new TImage(f);
  window.imageBigTitleRD->Hide();
  window.RzFieldStatus_text = new TStatusPane(f);
  window.TimerBigTitle = new TTimer(f);
  window.TimerBigTitle->SetEnabled(false);
  window.TimerBigTitle->SetInterval(5000);
  window.actGetXML = new TAction(f, "更新(&U)", "F5");
  window.actGetXML->OnExecute = [this](TObject*) { ++updates; };
  window.actLinkToRodavia = new TAction(f, "actLinkToRodavia");
  window.XMLDocument = &document;
}

NewsTest::~NewsTest() = default;

void NewsTest::WriteFeed(const std::string& relativePath, const std::string& items) {
  WriteBytes(folder / relativePath,
             ToAnsi("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<rss version=\"2.0\">"
                    "<channel>\r\n<title>Rodavia</title>\r\n<link>http://x</link>\r\n" +
                    items + "</channel>\r\n</rss>\r\n"));
}

std::string NewsTest::Item(const std::string& title, const std::string& date,
                           const std::string& extra) {
  return "<item><title>" + title + "</title><link>http://portal/" + title +
         "</link><description><![CDATA[<p>" + title + "</p>]]></description><pubDate>" + date +
         "</pubDate>" + extra + "</item>\r\n";
}

std::vector<std::string> NewsTest::Lines(const std::string& relativePath) const {
  std::string text = FromAnsi(ReadBytes(folder / relativePath));
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

void NewsTest::Settle() {
  Application->ProcessMessages();
}
