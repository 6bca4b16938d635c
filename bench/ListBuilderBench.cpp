// Building the list of a 20,000-item feed, beside the floor of parsing that
// feed with libxml2 and writing its 40,000 item files with plain writes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Application.h"
#include "app/Forms.h"
#include "news/ListBuilder.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/xml/XMLDocument.h"
#include "shell/uMainForm.h"
#include "widgets/AdvListView.h"

using namespace tidewatch;

namespace fs = std::filesystem;

namespace {

constexpr int kItems = 20000;

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "tidewatch-bench-XXXXXX").string();
    path = std::string(mkdtemp(pattern.data())) + "/";
    fs::create_directory(path + "news");
    fs::create_directory(path + "db");
    std::string feed =
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<rss><channel>"
        "<title>Rodavia</title>\r\n";
    for (int i = 1; i <= kItems; ++i) {
      std::string n = std::to_string(i);
      feed += "<item><title>第" + n +
              "条 新车上市 售价9.98万元起</title><link>http://www."
              "rodavia.example/news/" +
              n +
              ".html</link><description><![CDATA[<p>沧澜C5改款"
              "车型正式上市，据经销商介绍近期到店看车的消费者明显增多。</p>]]></description>"
              "<pubDate>2026-12-11 09:23</pubDate></item>\r\n";
    }
    feed += "</channel></rss>\r\n";
    std::ofstream(path + "db/FILE01.XML", std::ios::binary) << ToAnsi(feed);
    SetExecutableFolder(path);
  }
  ~Folder() {
    SetExecutableFolder("");
    fs::remove_all(path);
  }
  std::string path;
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

void BM_ShowCategoryList(benchmark::State& state) {
  Folder& folder = TheFolder();
  TfrmMain form(nullptr);
  for (auto _ : state) {
    ShowCategoryList(form.News, 1, folder.path + "db/FILE01.XML");
  }
  state.counters["rows"] = form.listviewNews->RowCount();
}
BENCHMARK(BM_ShowCategoryList)->Unit(benchmark::kMillisecond)->MinTime(3);

void WritePlain(const std::string& path, const xmlChar* text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const char* bytes = reinterpret_cast<const char*>(text);
  size_t size = text != nullptr ? std::strlen(bytes) : 0;
  if (size > 0 && ::write(fd, bytes, size) < 0) std::abort();
  if (::write(fd, "\r\n", 2) < 0) std::abort();
  ::close(fd);
}

void BM_Floor_ParseAndWrite(benchmark::State& state) {
  Folder& folder = TheFolder();
  std::string feed = folder.path + "db/FILE01.XML";
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadFile(feed.c_str(), "GB18030", XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    int number = 0;
    xmlNodePtr channel = xmlDocGetRootElement(doc)->children;
    for (xmlNodePtr item = channel->children; item; item = item->next) {
      if (item->type != XML_ELEMENT_NODE || xmlStrcmp(item->name, BAD_CAST "item") != 0) continue;
      ++number;
      for (xmlNodePtr child = item->children; child; child = child->next) {
        bool description = xmlStrcmp(child->name, BAD_CAST "description") == 0;
        if (!description && xmlStrcmp(child->name, BAD_CAST "link") != 0) continue;
        xmlChar* text = xmlNodeGetContent(child);
        WritePlain(folder.path + "news/" + (description ? "news" : "link") +
                       std::to_string(number) + ".txt",
                   text);
        xmlFree(text);
      }
    }
    xmlFreeDoc(doc);
  }
}
BENCHMARK(BM_Floor_ParseAndWrite)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
