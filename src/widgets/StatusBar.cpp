#include "widgets/StatusBar.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>

#include "app/QtBridge.h"
#include "app/Timers.h"

namespace tidewatch {

TStatusPane::TStatusPane(TComponent* owner) : TControl(owner) {
  auto* label = new QLabel;
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setIndent(2);
  SetWidget(label);
}

void TStatusPane::SetCentered(bool centered) {
  static_cast<QLabel*>(Widget())->setAlignment((centered ? Qt::AlignHCenter : Qt::AlignLeft) |
                                               Qt::AlignVCenter);
}

void TStatusPane::CaptionChanged() {
  static_cast<QLabel*>(Widget())->setText(ToQString(Caption()));
}

TStatusClock::TStatusClock(TComponent* owner) : TStatusPane(owner), timer_(new TTimer(this)) {
  SetCentered(true);
  timer_->SetInterval(500);
  timer_->OnTimer = [this](TObject*) { Tick(); };
  Tick();
}

void TStatusClock::Tick() {
  SetCaption(Now());
}

std::string TStatusClock::FormatNow() {
  QLocale locale = QLocale::system();
  QDateTime now = QDateTime::currentDateTime();
  // The long time format without its time zone, as a clock shows it.
  QString time = locale.timeFormat(QLocale::LongFormat);
  time.remove(QLatin1Char('t'));
  return FromQString(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                     now.time().toString(time.trimmed()));
}

void TStatusClock::CaptionChanged() {
  TStatusPane::CaptionChanged();
  OnChange(this);
}

}  // namespace tidewatch
