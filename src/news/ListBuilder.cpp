/*
 * Builds a category's list view from an RSS-style feed file, in one of three column layouts chosen
 * by the category. Build walks the feed's items in order and numbers them from 1. Each item's
 * description and link go to their own files in the news folder, keyed by category and number, and
 * its row goes into "tempNewsList.csv". The list then loads that file, with read icons taken from
 * the window's read marks, and the first item's files are read back to show its page.
 * ShowCategoryList first checks that the feed file exists.
 */
#include "news/ListBuilder.h"

#include <vector>

#include "common/Portal.h"
#include "common/common.h"
#include "news/ItemPage.h"
#include "news/NewsView.h"
#include "news/NewsWindow.h"
#include "platform/files/Files.h"
#include "platform/win/MessageBox.h"
#include "platform/xml/XMLDocument.h"

namespace tidewatch {

namespace {

// What sets the three layouts apart: the header and how an item makes a row.
struct TLayoutRows {
  std::string Header;
  // Each layout's row maker is a lambda that captures nothing, so it converts to this plain
  // function pointer.
  std::string (*Row)(const TXMLNode& item);
};

std::string Text(const TXMLNode& item, const char* name) {
  return item.Child(name).Text();
}

// Each row starts with ";" and joins its fields with ";" as the header does, so its fields fall
// under the header's columns.
const TLayoutRows kNewsRows{";标题;日期;", [](const TXMLNode& item) {
                              return ";" + Text(item, "title") + ";" + Text(item, "pubDate") + ";" +
                                     std::string(35, ' ');
                            }};

const TLayoutRows kPriceRows{";车型;价格;经销商;地区;日期;", [](const TXMLNode& item) {
                               return ";" + Text(item, "title") + ";" + Text(item, "jxsprice") +
                                      ";" + Text(item, "jxs") + ";" + Text(item, "jxsarea") + ";" +
                                      Text(item, "pubDate") + ";" + std::string(1, ' ');
                             }};

const TLayoutRows kForumRows{";作者;日期;标题;", [](const TXMLNode& item) {
                               return ";" + Text(item, "author") + ";" + Text(item, "pubDate") +
                                      ";" + Text(item, "title") + ";" + std::string(23, ' ');
                             }};

// Every node after the first item is an item, whatever its name, except a
// comment or a processing instruction.
TXMLNode NextItem(TXMLNode node) {
  do {
    node = node.NextSibling();
  } while (node.IsCommentOrInstruction());
  return node;
}

void Build(TNewsWindow& window, int category, const std::string& feedPath,
           const TLayoutRows& layout) {
  window.View->EnableList();
  TXMLDocument& document = *window.XMLDocument;
  document.LoadFromFile(feedPath);
  // Items begin at the first child named "item" under the root's first child, and nodes before it
  // are not read.
  TXMLNode item = document.DocumentElement().FirstChild().FindChild("item");

  std::vector<std::string> rows{layout.Header};
  std::string news = ProgramFolder() + "news/";
  // Item numbers start at 1 while list rows start at 0, so the third item's files carry number 3
  // and its row is row 2.
  for (int number = 1; item; ++number, item = NextItem(item)) {
    std::string row = layout.Row(item);
    WriteTextLines(news + DescriptionFileName(category, number), {Text(item, "description")});
    WriteTextLines(news + LinkFileName(category, number), {Text(item, "link")});
    rows.push_back(std::move(row));
  }
  std::string listFile = ProgramFolder() + "tempNewsList.csv";
  WriteTextLines(listFile, rows);

  std::vector<bool> readIcons;
  // Only rows 0 to 29 get an icon from the marks, and they are read under the window's current tag
  // rather than the category argument.
  for (int r = 0; r <= 29; ++r) readIcons.push_back(window.ReadMarks.IsRead(window.CurrentTag, r));
  window.View->LoadList(listFile, readIcons);

  // A feed without items has no first item to show.
  if (rows.size() == 1) {
    window.View->ShowPage(WelcomePagePath());
    return;
  }
  // Row 0 is the item whose files carry number 1.
  window.View->SelectRow(0);
  ShowItemPage(window, ReadFirstLine(news + DescriptionFileName(window.CurrentTag, 1)),
               ReadFirstLine(news + LinkFileName(window.CurrentTag, 1)));
}

}  // namespace

void BuildNewsList(TNewsWindow& window, int category, const std::string& feedPath) {
  Build(window, category, feedPath, kNewsRows);
}

void BuildPriceList(TNewsWindow& window, int category, const std::string& feedPath) {
  Build(window, category, feedPath, kPriceRows);
}

void BuildForumList(TNewsWindow& window, int category, const std::string& feedPath) {
  Build(window, category, feedPath, kForumRows);
}

void ShowCategoryList(TNewsWindow& window, int category, const std::string& feedPath) {
  if (!FileExists(feedPath)) {
    window.View->SetStatusText("数据文件没有找到！");
    if (MessageBox("数据文件没有找到，是否现在就进行数据文件的下载更新？", kProductCaption,
                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
      window.View->RunUpdate();
    } else {
      // The list is empty now; an item of the category before would mislead.
      window.View->ShowPage(WelcomePagePath());
    }
    return;
  }
  // The layout comes from the category alone, and the feed path is passed on unchanged.
  switch (ListLayoutOf(category)) {
    case TListLayout::Price:
      BuildPriceList(window, category, feedPath);
      break;
    case TListLayout::Forum:
      BuildForumList(window, category, feedPath);
      break;
    case TListLayout::News:
      BuildNewsList(window, category, feedPath);
      break;
  }
}

}  // namespace tidewatch
