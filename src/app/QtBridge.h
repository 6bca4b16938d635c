#pragma once

// Conversions between the program's types and the toolkit's, for the .cpp
// files of the layers that may see the toolkit.

#include <QColor>
#include <QFont>
#include <QString>

#include "app/Graphics.h"

namespace tidewatch {

inline QString ToQString(const std::string& text) {
  return QString::fromUtf8(text);
}
inline std::string FromQString(const QString& text) {
  return text.toUtf8().toStdString();
}

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
Qt::CursorShape ToQCursor(TCursor cursor);

}  // namespace tidewatch
