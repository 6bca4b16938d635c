/*
 * Wraps a QPushButton as a control. A press reaches Click(), which runs the bound action or else
 * the control's own click handling. Caption, glyph and hot-track face are pushed into the widget
 * as they are set.
 */
#include "widgets/Button.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "app/ActnList.h"
#include "app/Application.h"
#include "app/QtBridge.h"
#include "widgets/Pictures.h"

namespace tidewatch {

TButton::TButton(TComponent* owner) : TControl(owner) {
  auto* button = new QPushButton;
  // Tab reaches the button, but a mouse press does not take focus.
  button->setFocusPolicy(Qt::TabFocus);
  // The button is the connection's context, so the slot goes away with the widget.
  QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
  SetWidget(button);
}

void TButton::SetAction(TAction* action) {
  action_ = action;
  // The caption is copied once here; a later change to the action's caption does not reach the
  // button.
  SetCaption(action->Caption());
}

void TButton::Click() {
  if (action_ != nullptr) {
    action_->Execute();
  } else {
    TControl::Click();
  }
}

void TButton::CaptionChanged() {
  static_cast<QPushButton*>(Widget())->setText(ToQString(Caption()));
}

void TButton::SetGlyph(const std::string& picture) {
  QPixmap strip = QPixmap::fromImage(LoadPicture(picture));
  if (strip.isNull()) return;
  // Each face is width / 2 wide: a strip 33 wide gives two faces 16 wide, read from x 0 and x 16.
  int width = strip.width() / 2;
  QIcon icon;
  icon.addPixmap(strip.copy(0, 0, width, strip.height()), QIcon::Normal);
  icon.addPixmap(strip.copy(width, 0, width, strip.height()), QIcon::Disabled);
  auto* button = static_cast<QPushButton*>(Widget());
  button->setIcon(icon);
  button->setIconSize(QSize(width, strip.height()));
}

void TButton::SetHotTrack(TColor face) {
  Widget()->setStyleSheet(
      QStringLiteral("QPushButton { background-color: %1; border: 1px solid #a0a0a0; "
                     "border-radius: 2px; padding: 2px 4px; }"
                     "QPushButton:hover { background-color: #ffffff; border-color: #316ac5; }"
                     "QPushButton:pressed { background-color: #dcdcd6; }"
                     "QPushButton:disabled { color: #a0a0a0; }"
                     "QPushButton:focus { border: 1px dotted #202020; }")
          .arg(ToQColor(face).name()));
}

}  // namespace tidewatch
