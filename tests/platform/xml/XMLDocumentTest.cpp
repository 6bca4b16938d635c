/*
 * Checks the XML document wrapper on RSS-shaped feeds. It loads GBK-encoded files and walks
 * elements by name, matching their case. Text comes back through entities and CDATA. Each load
 * rereads the file and replaces the tree, and parse errors are reported as EXMLDocError. The last
 * tests load DTDs with external and heavily expanding entities, which must not be fetched or
 * expanded without bound.
 */
#include <gtest/gtest.h>

#include "platform/xml/XMLDocument.h"
#include "support/Fakes.h"

using namespace tidewatch;

namespace {
// Wraps the item markup in a minimal rss channel declared as gb2312, so each test supplies only
// its items.
std::string Feed(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<rss>\n<channel>\n<title>t</title>\n" +
         items + "\n</channel>\n</rss>\n";
}
}  // namespace

TEST(XMLDocument, WalksTheFeedAsTheListDoes) {
  TTempFolder folder;
  WriteBytes(folder / "f.xml",
             Gbk(Feed("<item><title>朱镕 &amp; &#20013;</title><link>l1</link></item>\n"
                      "<item><title><![CDATA[<b>x</b>]]></title><empty/></item>")));
  TXMLDocument doc;
  doc.LoadFromFile(folder / "f.xml");
  // DocumentElement is the rss element, and its first child is the channel.
  TXMLNode channel = doc.DocumentElement().FirstChild();
  EXPECT_EQ(channel.NodeName(), "channel");
  TXMLNode item = channel.FindChild("item");
  ASSERT_TRUE(item);
  // &amp; and the numeric character reference are resolved, and the GBK bytes come back equal to
  // the literal.
  EXPECT_EQ(item.Child("title").Text(), "朱镕 & 中");
  EXPECT_FALSE(item.FindChild("Title"));  // names match with their case
  // Child on a missing name still gives a node, whose text reads as empty.
  EXPECT_EQ(item.Child("Title").Text(), "");
  item = item.NextSibling();
  ASSERT_TRUE(item);
  // CDATA content is taken as it stands, markup included.
  EXPECT_EQ(item.Child("title").Text(), "<b>x</b>");
  EXPECT_EQ(item.Child("empty").Text(), "");
  EXPECT_FALSE(item.NextSibling());  // whitespace between elements is no node
}

TEST(XMLDocument, EachLoadShowsTheFileAsItIsThen) {
  TTempFolder folder;
  TXMLDocument doc;
  auto title = [&] { return doc.DocumentElement().FirstChild().FindChild("item").Child("title"); };
  WriteBytes(folder / "f.xml", Feed("<item><title>a</title></item>"));
  WriteBytes(folder / "g.xml", Feed("<item><title>a</title></item>"));
  doc.LoadFromFile(folder / "f.xml");
  // Loading g.xml replaces the tree even though its bytes equal f.xml's.
  doc.LoadFromFile(folder / "g.xml");  // the same bytes under another name
  EXPECT_EQ(title().Text(), "a");
  WriteBytes(folder / "f.xml", Feed("<item><title>b</title></item>"));  // as long as before
  // The load must reread the file even though its length is unchanged.
  doc.LoadFromFile(folder / "f.xml");
  EXPECT_EQ(title().Text(), "b");
  title().Child("made");  // a change in memory only
  doc.LoadFromFile(folder / "f.xml");
  // Reloading drops the child that Child made in memory.
  EXPECT_FALSE(title().FindChild("made"));
  WriteBytes(folder / "f.xml", "<rss>");
  EXPECT_THROW(doc.LoadFromFile(folder / "f.xml"), EXMLDocError);
  // A failed load leaves no document element, not the previous tree.
  EXPECT_FALSE(doc.DocumentElement());
}

TEST(XMLDocument, AnElementWhereTextIsExpectedIsAnError) {
  TTempFolder folder;
  WriteBytes(folder / "f.xml", Feed("<item><title>a<b>c</b></title></item>"));
  TXMLDocument doc;
  doc.LoadFromFile(folder / "f.xml");
  // Text throws when the element holds a child element rather than text alone.
  EXPECT_THROW(doc.DocumentElement().FirstChild().FindChild("item").Child("title").Text(),
               EXMLDocError);
}

TEST(XMLDocument, ParseErrorsCarryTheParsersFirstMessageAndLine) {
  TTempFolder folder;
  WriteBytes(folder / "f.xml", "<rss>\n<channel>\n<item></channel>\n</rss>");
  TXMLDocument doc;
  try {
    doc.LoadFromFile(folder / "f.xml");
    FAIL();
  } catch (const EXMLDocError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find("mismatch"), std::string::npos) << message;
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
  }
  // A missing or empty file fails the same way as bad markup.
  EXPECT_THROW(doc.LoadFromFile(folder / "missing.xml"), EXMLDocError);
  WriteBytes(folder / "empty.xml", "");
  EXPECT_THROW(doc.LoadFromFile(folder / "empty.xml"), EXMLDocError);
}

TEST(XMLDocument, ExternalEntitiesAreNeverLoaded) {
  TTempFolder folder;
  WriteBytes(folder / "secret.txt", "secret");
  // The DTD declares x as a SYSTEM entity naming secret.txt; the title must not hold that file's
  // content.
  WriteBytes(folder / "f.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [<!ENTITY x SYSTEM \"" +
                                   folder / "secret.txt" +
                                   "\">]>\n<rss><channel><item><title>&x;</title></item>"
                                   "</channel></rss>");
  TXMLDocument doc;
  doc.LoadFromFile(folder / "f.xml");
  std::string title = doc.DocumentElement().FirstChild().FindChild("item").Child("title").Text();
  EXPECT_EQ(title.find("secret"), std::string::npos);
}

TEST(XMLDocument, EntityExpansionIsBounded) {
  TTempFolder folder;
  std::string big(50000, 'x');
  std::string uses;
  // 2000 uses of a 50000-character entity would expand to 100 million characters.
  for (int i = 0; i < 2000; ++i) uses += "&e;";
  std::string laughs = "<!ENTITY a \"lol\">";
  // Each entity from b to k refers ten times to the one before, so &k; would expand to 10^10
  // copies of lol.
  for (char c = 'b'; c <= 'k'; ++c) {
    std::string refs;
    for (int i = 0; i < 10; ++i) refs += std::string("&") + static_cast<char>(c - 1) + ";";
    laughs += std::string("<!ENTITY ") + c + " \"" + refs + "\">";
  }
  struct {
    std::string name, dtd, body;
  } hostile[] = {
      {"quadratic", "<!ENTITY e \"" + big + "\">", "<title>" + uses + "</title>"},
      {"in an attribute", "<!ENTITY e \"" + big + "\">", "<title a=\"" + uses + "\"/>"},
      {"nested", laughs, "<title>&k;</title>"},
  };
  for (const auto& feed : hostile) {
    WriteBytes(folder / "f.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [" + feed.dtd +
                                     "]>\n<rss><channel><item>" + feed.body +
                                     "</item></channel></rss>");
    TXMLDocument doc;
    // Each of the three feeds must fail to load instead of expanding.
    EXPECT_THROW(doc.LoadFromFile(folder / "f.xml"), EXMLDocError) << feed.name;
  }
  // A modest use of a declared entity still reads.
  WriteBytes(folder / "f.xml",
             "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [<!ENTITY e \"" + std::string(1000, 'y') +
                 "\">]>\n<rss><channel><item><title>&e;&e;</title></item></channel></rss>");
  // Two uses of a 1000-character entity, 2000 characters in all, stay under the bound.
  TXMLDocument doc;
  doc.LoadFromFile(folder / "f.xml");
  EXPECT_EQ(doc.DocumentElement().FirstChild().FindChild("item").Child("title").Text(),
            std::string(2000, 'y'));
}
