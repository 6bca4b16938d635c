#include "widgets/StatusBar.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include "app/Application.h"
#include "app/QtBridge.h"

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

TStatusClock::TStatusClock(TComponent* owner) : TStatusPane(owner), timer_(new QTimer) {
  SetCentered(true);
  timer_->setSingleShot(true);
  // A coarse timer may fire up to 5 % early or late, which would show the
  // second before or change the text late.
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_, &QTimer::timeout, [this] {
    Guarded(this, [this] { Tick(); });
    WakeOnNextSecond();
  });
  Tick();
  WakeOnNextSecond();
}

TStatusClock::~TStatusClock() {
  delete timer_;
}

void TStatusClock::WakeOnNextSecond() {
  // Read anew each time, so a change of the system time is caught up with
  // at the next wake-up. The margin keeps the wake-up past the turn.
  constexpr int kMarginMs = 2;
  const auto intoSecond = static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000);
  timer_->start(1000 - intoSecond + kMarginMs);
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
