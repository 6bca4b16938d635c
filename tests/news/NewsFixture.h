#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ActnList.h"
#include "app/Forms.h"
#include "news/NewsWindow.h"
#include "platform/xml/XMLDocument.h"
#include "support/Fakes.h"

// A window holding just what the News operations touch, in a program folder
// laid out as shipped, with message boxes and the desktop faked.
class NewsTest : public testing::Test {
 public:
  // One item of a feed, its link and description made from its title.
  static std::string Item(const std::string& title, const std::string& date,
                          const std::string& extra = "");

 protected:
  NewsTest();
  ~NewsTest() override;

  // Writes a GBK feed declared "gb2312" whose channel ends in `items`.
  void WriteFeed(const std::string& relativePath, const std::string& items);
  // The lines of a GBK text file of the program folder, as UTF-8.
  std::vector<std::string> Lines(const std::string& relativePath) const;
  // Runs the pending events, so queued page loads happen.
  static void Settle();

  TProgramFolder folder;
  TFakeMessageBoxes boxes;
  TFakeShell shell;
  std::unique_ptr<TForm> form;
  TXMLDocument document;
  TNewsWindow window;
  int updates = 0;
};
