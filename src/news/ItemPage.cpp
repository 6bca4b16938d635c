#include "news/ItemPage.h"

#include "common/Portal.h"
#include "common/common.h"
#include "news/Catalogue.h"
#include "news/NewsView.h"
#include "news/NewsWindow.h"
#include "platform/files/Files.h"
#include "platform/win/MessageBox.h"

namespace tidewatch {

namespace {

// The link stands in an unquoted attribute: a blank, quote or angle bracket
// from a feed would end the address and start markup of its own. Those are
// percent-encoded, which keeps the address the same one for a browser;
// every other byte, "&", "?" and "%" among them, stays as sent.
std::string AttributeSafe(const std::string& link) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string safe;
  for (char c : link) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`') {
      safe += '%';
      safe += kHex[byte >> 4];
      safe += kHex[byte & 0x0F];
    } else {
      safe += c;
    }
  }
  return safe;
}

// The first line of one of the selected row's item files.
std::string SelectedItemLine(TNewsWindow& window,
                             std::string (*fileName)(int category, int itemNumber)) {
  int row = window.View->SelectedRow();
  return ReadFirstLine(ProgramFolder() + "news/" + fileName(window.CurrentTag, row + 1));
}

void AskForACategory() {
  MessageBox("请您先选择左边列表中您所关注的栏目,谢谢!!", kProductCaption, MB_OK);
}

}  // namespace

std::vector<std::string> ItemPictureFolders() {
  return {ProgramFolder(), WorkingFolder() + "db/", WorkingFolder() + "news/"};
}

std::string WelcomePagePath() {
  return ProgramFolder() + "db/" + "welcome.htm";
}

std::vector<std::string> ItemPageLines(const std::string& description, const std::string& link) {
  return {
      "<body topmargin=0 bgcolor=CEDFE7 leftmargin=0>",
      description,
      "<br><br><div align=right><a href=" + ClickThroughPrefix() + AttributeSafe(link) +
          " target=_blank><img src=" + "db\\" + "image/button.gif border=0></a></div>",
      "<div align=right><img src=db\\image/bg.jpg></div>",
  };
}

void ShowItemPage(TNewsWindow& window, const std::string& description, const std::string& link) {
  std::string page = ProgramFolder() + "tempContent.html";
  WriteTextLines(page, ItemPageLines(description, link));
  window.View->ShowPage(page);
}

void ClickRow(TNewsWindow& window) {
  try {
    std::string description = SelectedItemLine(window, DescriptionFileName);
    std::string link = SelectedItemLine(window, LinkFileName);
    ShowItemPage(window, description, link);
    MarkRowRead(window, window.View->SelectedRow());
  } catch (const std::exception&) {
    AskForACategory();
  }
}

void OpenRowOnPortal(TNewsWindow& window) {
  try {
    OpenWithShell(ClickThroughPrefix() + SelectedItemLine(window, LinkFileName));
  } catch (const std::exception&) {
    AskForACategory();
  }
}

}  // namespace tidewatch
