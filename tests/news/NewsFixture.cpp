/*
 * Implements the test fixture: a view that records what the News operations ask of the main
 * window, and helpers that write GBK feeds into the program folder and read GBK files back as
 * UTF-8 lines. The constructor wires the recording view and the XML document into the window, so
 * each test starts with them connected.
 */
#include "news/NewsFixture.h"

#include "platform/codepage/CodePage.h"

namespace tidewatch {

// Clearing forgets the list, its selection and read rows, and counts how often it happened.
void TRecordingView::ClearList() {
  ++ListClears;
  ListFile.clear();
  ReadIcons.clear();
  Selected = -1;
  RowsShownRead.clear();
}

// Loading resets the selection to none, so any selection seen afterwards comes from a later
// SelectRow call.
void TRecordingView::LoadList(const std::string& listFile, const std::vector<bool>& readIcons) {
  ListFile = listFile;
  ReadIcons = readIcons;
  Selected = -1;
  RowsShownRead.clear();
}

NewsTest::NewsTest() {
  window.View = &view;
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
  // The title goes into the XML unescaped in three places. The description wraps it in <p> inside
  // CDATA, which is why item pages show <p>title</p>.
  return "<item><title>" + title + "</title><link>http://portal/" + title +
         "</link><description><![CDATA[<p>" + title + "</p>]]></description><pubDate>" + date +
         "</pubDate>" + extra + "</item>\r\n";
}

std::vector<std::string> NewsTest::Lines(const std::string& relativePath) const {
  std::string text = FromAnsi(ReadBytes(folder / relativePath));
  std::vector<std::string> lines;
  size_t pos = 0;
  // Splits on CRLF only. A last line without CRLF gets a marker appended, so exact comparisons
  // fail if the file lacks its final line break.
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

}  // namespace tidewatch
