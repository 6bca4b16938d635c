#include "app/Fonts.h"

#include <QApplication>

#include "app/QtBridge.h"

namespace tidewatch {

namespace {
// The Song face carries hand-drawn bitmaps from 11 to 16 pixels, as the face
// the layouts were drawn for did; drawn without smoothing, those sizes show
// them, crisp, and load no outlines at all.
constexpr int kSmallestStrike = 11;
constexpr int kLargestStrike = 16;

bool ShownInSongFace(const std::string& name) {
  return name == "宋体" || name == "MS Sans Serif";
}
}  // namespace

// Chosen by fit and by cost. The Song face's line is one em high, as the
// 12-pixel face the layouts were drawn for; its bitmaps load far cheaper than
// the CFF outlines of the larger CJK families; and it covers all of GBK,
// which the feeds use beyond GB2312. The Hei face is the packaged
// sans with the shortest line: 24 pixels at 20, what the two headings' rows
// leave. "MS Sans Serif" has no Chinese: the list header's captions show in
// the Song face, as font linking shows them where the layouts were drawn,
// and no third face is opened.
void SetUpFonts() {
  QFont::insertSubstitution(QString::fromUtf8("宋体"), QString::fromUtf8(kSongFace));
  QFont::insertSubstitution(QString::fromUtf8("黑体"), QString::fromUtf8(kHeiFace));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QString::fromUtf8(kSongFace));
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::setFont(LayoutFont("宋体", 12));
  }
}

QFont LayoutFont(const std::string& name, int pixels) {
  QFont font(ToQString(name));
  font.setPixelSize(pixels);
  if (ShownInSongFace(name) && pixels >= kSmallestStrike && pixels <= kLargestStrike) {
    font.setStyleStrategy(QFont::NoAntialias);
  }
  return font;
}

}  // namespace tidewatch
