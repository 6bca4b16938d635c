/*
 * Wraps a QLineEdit as a one-line field and a QPlainTextEdit as a field of several lines,
 * converting text between std::string and QString. TMemo's lines are its text split on, and joined
 * with, '\n'.
 */
#include "widgets/Edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/QtBridge.h"

namespace tidewatch {

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetWidget(new QLineEdit);
}

std::string TEdit::Text() const {
  return FromQString(static_cast<QLineEdit*>(Widget())->text());
}

void TEdit::SetText(const std::string& text) {
  static_cast<QLineEdit*>(Widget())->setText(ToQString(text));
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
  SetWidget(new QPlainTextEdit);
}

std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> lines;
  const QString text = static_cast<QPlainTextEdit*>(Widget())->toPlainText();
  // Empty text gives no lines rather than one empty line, so SetLines with a single empty string
  // reads back as an empty vector; "a\n" splits into "a" and "".
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(FromQString(line));
  return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const auto& line : lines) list << ToQString(line);
  static_cast<QPlainTextEdit*>(Widget())->setPlainText(list.join(QLatin1Char('\n')));
}

}  // namespace tidewatch
