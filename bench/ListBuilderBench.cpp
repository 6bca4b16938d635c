// Building the list of a long feed, beside the floor of parsing that feed
// with libxml2 and creating its item files anew with plain writes; both start
// from an empty news folder, as after a first download. Per item: the time
// and the growth of the peak resident set. Also a rebuild over item files
// that already hold the same bytes, as after most updates.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "ProbeClock.h"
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

// Where the resident set stands before a build, with the peak reset to it.
long ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return ResidentKiB();
}

struct Folder {
  explicit Folder(int items) {
    std::string pattern = (fs::temp_directory_path() / "tidewatch-bench-XXXXXX").string();
    path = std::string(mkdtemp(pattern.data())) + "/";
    fs::create_directory(path + "news");
    fs::create_directory(path + "db");
    std::string feed =
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<rss><channel>"
        "<title>Rodavia</title>\r\n";
    for (int i = 1; i <= items; ++i) {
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
  }
  // Leaves the program folder setting alone: the folders go at exit, after
  // the setting itself.
  ~Folder() { fs::remove_all(path); }
  // A new, empty news folder; the full one is set aside, and removed only
  // at the end, so that freeing its blocks loads no timed build.
  void EmptyNews() {
    fs::rename(path + "news", path + "old" + std::to_string(++emptied));
    fs::create_directory(path + "news");
  }
  std::string path;
  int emptied = 0;
};

Folder& TheFolder(int items) {
  static std::map<int, std::unique_ptr<Folder>> folders;
  std::unique_ptr<Folder>& folder = folders[items];
  if (!folder) folder = std::make_unique<Folder>(items);
  SetExecutableFolder(folder->path);
  // The program runs in its own folder: its window loads the headlines from
  // the working folder's feed 01 and stops on an error box without it.
  fs::current_path(folder->path);
  return *folder;
}

void PerItem(benchmark::State& state, int items, long peakGrowthKiB) {
  state.counters["time_per_item"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["peak_KB_per_item"] = peakGrowthKiB * 1.024 / items;
}

void BM_ShowCategoryList(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  Folder& folder = TheFolder(items);
  TfrmMain form(nullptr);
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.listviewNews->Clear();
    folder.EmptyNews();
    long before = ResetPeak();
    state.ResumeTiming();
    ShowCategoryList(form.News, 1, folder.path + "db/FILE01.XML");
    peak = std::max(peak, StatusKiB("VmHWM:") - before);
  }
  PerItem(state, items, peak);
  state.counters["rows"] = form.listviewNews->RowCount();
}
BENCHMARK(BM_ShowCategoryList)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ShowCategoryList_Unchanged(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  Folder& folder = TheFolder(items);
  TfrmMain form(nullptr);
  ShowCategoryList(form.News, 1, folder.path + "db/FILE01.XML");
  for (auto _ : state) ShowCategoryList(form.News, 1, folder.path + "db/FILE01.XML");
  PerItem(state, items, 0);
}
BENCHMARK(BM_ShowCategoryList_Unchanged)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(3);

void WritePlain(const std::string& path, const xmlChar* text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  const char* bytes = reinterpret_cast<const char*>(text);
  size_t size = text != nullptr ? std::strlen(bytes) : 0;
  if (size > 0 && ::write(fd, bytes, size) < 0) std::abort();
  if (::write(fd, "\r\n", 2) < 0) std::abort();
  ::close(fd);
}

void BM_Floor_ParseAndWrite(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  Folder& folder = TheFolder(items);
  std::string feed = folder.path + "db/FILE01.XML";
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folder.EmptyNews();
    long before = ResetPeak();
    state.ResumeTiming();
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
    peak = std::max(peak, StatusKiB("VmHWM:") - before);
  }
  PerItem(state, items, peak);
}
BENCHMARK(BM_Floor_ParseAndWrite)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace
