#include "widgets/HTMLView.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>

#include "app/Application.h"
#include "app/QtBridge.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/Files.h"
#include "platform/inet/WebFetch.h"
#include "platform/shell/ShellExecute.h"
#include "widgets/Pictures.h"

namespace tidewatch {

namespace {

bool IsHexColour(const std::string& value) {
  return value.size() == 6 &&
         std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string QuoteAttribute(const std::string& name, std::string value) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if ((lower == "bgcolor" || lower == "color") && IsHexColour(value)) value = "#" + value;
  if (lower == "src" || lower == "background") {
    for (char& c : value) {
      if (c == '\\') c = '/';
    }
  }
  std::string quoted;
  for (char c : value) quoted += c == '"' ? std::string("&quot;") : std::string(1, c);
  return name + "=\"" + quoted + "\"";
}

// Rewrites the attributes of one tag's inside (between "<name" and ">").
std::string NormalizeAttributes(const std::string& inside) {
  std::string out;
  size_t i = 0, n = inside.size();
  while (i < n) {
    if (std::isspace(static_cast<unsigned char>(inside[i]))) {
      out += inside[i++];
      continue;
    }
    size_t nameStart = i;
    while (i < n && inside[i] != '=' && !std::isspace(static_cast<unsigned char>(inside[i])) &&
           inside[i] != '/') {
      ++i;
    }
    std::string name = inside.substr(nameStart, i - nameStart);
    if (name.empty()) {
      out += inside[i++];
      continue;
    }
    size_t look = i;
    while (look < n && std::isspace(static_cast<unsigned char>(inside[look]))) ++look;
    if (look >= n || inside[look] != '=') {
      out += name;
      continue;
    }
    i = look + 1;
    while (i < n && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
    std::string value;
    if (i < n && (inside[i] == '"' || inside[i] == '\'')) {
      char quote = inside[i++];
      size_t end = inside.find(quote, i);
      if (end == std::string::npos) end = n;
      value = inside.substr(i, end - i);
      i = end < n ? end + 1 : n;
    } else {
      size_t start = i;
      while (i < n && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
      value = inside.substr(start, i - start);
    }
    out += QuoteAttribute(name, value);
  }
  return out;
}

std::string CharsetOf(const std::string& bytes) {
  static const std::regex charset(R"(charset\s*=\s*["']?([A-Za-z0-9_\-]+))", std::regex::icase);
  std::smatch match;
  std::string head = bytes.substr(0, 2048);
  return std::regex_search(head, match, charset) ? match[1].str() : std::string();
}

std::string Decode(const std::string& bytes) {
  std::string charset = CharsetOf(bytes);
  for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (charset == "utf-8" || charset == "utf8") return bytes;
  return FromAnsi(bytes);
}

// Pictures come from feeds: a page must never wait on one or swallow the
// memory for one.
constexpr size_t kPictureMaxBytes = 4 << 20;
constexpr qint64 kPictureMaxPixels = 4096 * 4096;
constexpr long kWebPictureTimeoutMs = 20000;

class Browser : public QTextBrowser {
 public:
  explicit Browser(THTMLView* view) : view_(view) {}
  QString folder;
  std::vector<std::string> pictureFolders;

 protected:
  // The raw href, not a parsed URL: a click-through address carries a whole
  // second address in its query, which must reach the desktop unchanged.
  void mouseReleaseEvent(QMouseEvent* event) override {
    QString href = anchorAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && !href.isEmpty()) {
      view_->ClickLink(FromQString(href));
      return;
    }
    QTextBrowser::mouseReleaseEvent(event);
  }

  // Pictures only: a style sheet or any other resource a page names is
  // never loaded. Local pictures come from the program's own folders, web
  // pictures in the background. What is refused or still on its way is
  // answered with a blank picture: on a null answer the toolkit would open
  // the named file itself.
  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource) return QVariant(QByteArray());
    const QVariant refused = Blank();
    QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
      return WebPicture(name.toString());
    }
    // A drive letter reads as a scheme of one letter; no such path is ours.
    if (!scheme.isEmpty() && scheme != QLatin1String("file")) return refused;
    QString path = name.isLocalFile() ? name.toLocalFile() : name.toString();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isRelative()) path = folder + path;
    std::optional<std::string> bytes =
        ReadContainedFile(FromQString(path), pictureFolders, kPictureMaxBytes);
    QImage image = bytes ? DecodePicture(*bytes, kPictureMaxPixels) : QImage();
    return image.isNull() ? refused : QVariant(image);
  }

 private:
  static QVariant Blank() {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
  }

  // Each address is fetched once a run; until it arrives the page shows
  // without it, and when it does, in place of the blank one.
  QVariant WebPicture(const QString& url) {
    auto arrived = webPictures_.find(url);
    if (arrived != webPictures_.end()) return arrived->second;
    if (!requested_.insert(url).second) return Blank();
    if (!fetcher_) {
      fetcher_ = std::make_unique<TWebFetcher>(
          TWebFetcher::TLimits{kPictureMaxBytes, kWebPictureTimeoutMs},
          [this](const std::string& address, bool ok, const std::string& body) {
            // Decoded here, off the window's thread.
            QImage image = ok ? DecodePicture(body, kPictureMaxPixels) : QImage();
            QMetaObject::invokeMethod(
                this, [this, address, image] { Arrived(ToQString(address), image); },
                Qt::QueuedConnection);
          });
    }
    fetcher_->Fetch(FromQString(url));
    return Blank();
  }

  void Arrived(const QString& url, const QImage& image) {
    if (image.isNull()) return;
    webPictures_[url] = image;
    // The blank picture is kept by the document for this page; this one
    // takes precedence over it.
    document()->addResource(QTextDocument::ImageResource, QUrl(url), image);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
  }

  THTMLView* view_;
  std::set<QString> requested_;
  std::map<QString, QImage> webPictures_;
  // Last, so its thread stops before the rest of the browser goes.
  std::unique_ptr<TWebFetcher> fetcher_;
};

}  // namespace

std::string NormalizeHtml(const std::string& html) {
  std::string out;
  out.reserve(html.size() + 64);
  size_t i = 0;
  while (i < html.size()) {
    size_t open = html.find('<', i);
    if (open == std::string::npos) {
      out.append(html, i, std::string::npos);
      break;
    }
    out.append(html, i, open - i);
    size_t close = html.find('>', open);
    if (close == std::string::npos) {
      out.append(html, open, std::string::npos);
      break;
    }
    size_t nameEnd = open + 1;
    while (nameEnd < close && !std::isspace(static_cast<unsigned char>(html[nameEnd]))) ++nameEnd;
    bool plainTag = std::isalpha(static_cast<unsigned char>(html[open + 1])) != 0;
    out.append(html, open, nameEnd - open);
    if (plainTag) {
      out += NormalizeAttributes(html.substr(nameEnd, close - nameEnd));
    } else {
      out.append(html, nameEnd, close - nameEnd);
    }
    out += '>';
    i = close + 1;
  }
  return out;
}

THTMLView::THTMLView(TComponent* owner) : TControl(owner) {
  auto* browser = new Browser(this);
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  browser->setFrameStyle(QFrame::NoFrame);
  SetWidget(browser);
}

void THTMLView::Navigate(const std::string& target) {
  location_ = target;
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, Widget(), [this] { Flush(); });
}

void THTMLView::Flush() {
  if (!pending_) return;
  pending_ = false;
  Load();
}

void THTMLView::Load() {
  auto* browser = static_cast<Browser*>(Widget());
  std::string path = location_;
  if (path.rfind("file://", 0) == 0) path = path.substr(7);
  std::string html;
  try {
    html = Decode(ReadFileBytes(path));
  } catch (const EFileError&) {
    browser->setHtml(QStringLiteral("<p>The page cannot be displayed.</p><p>%1</p>")
                         .arg(ToQString(location_).toHtmlEscaped()));
    return;
  }
  QString folder = QFileInfo(ToQString(ResolvePath(path))).absolutePath() + QLatin1Char('/');
  browser->folder = folder;
  browser->document()->setDocumentMargin(0);
  browser->setHtml(ToQString(NormalizeHtml(html)));
}

void THTMLView::SetPictureFolders(std::vector<std::string> folders) {
  static_cast<Browser*>(Widget())->pictureFolders = std::move(folders);
}

std::vector<std::string> THTMLView::Links() const {
  std::vector<std::string> links;
  QTextDocument* doc = static_cast<QTextBrowser*>(Widget())->document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextCharFormat format = it.fragment().charFormat();
      if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        std::string href = FromQString(format.anchorHref());
        if (links.empty() || links.back() != href) links.push_back(href);
      }
    }
  }
  return links;
}

void THTMLView::ScrollPage() {
  Flush();
  static_cast<QTextBrowser*>(Widget())->verticalScrollBar()->triggerAction(
      QAbstractSlider::SliderPageStepAdd);
}

int THTMLView::ScrollPosition() const {
  return static_cast<QTextBrowser*>(Widget())->verticalScrollBar()->value();
}

void THTMLView::ClickLink(const std::string& href) {
  Guarded(this, [&href] { ShellOpen(href); });
}

}  // namespace tidewatch
