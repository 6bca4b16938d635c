/*
 * Builds pop-up menus on the toolkit's QMenu. Each TMenuItem adds a QAction to its menu's QMenu
 * and routes that action's triggered signal to Click, which runs the bound TAction or else
 * OnClick. TPopupMenu owns the QMenu and destroys its components before deleting it, so each item
 * deletes its QAction while the menu still exists.
 */
#include "app/Menus.h"

#include <QAction>
#include <QMenu>

#include "app/ActnList.h"
#include "app/Application.h"
#include "app/QtBridge.h"

namespace tidewatch {

TMenuItem::TMenuItem(TPopupMenu* menu, const std::string& caption) : TComponent(menu) {
  Build(menu, caption);
}

TMenuItem::TMenuItem(TPopupMenu* menu, TAction* action) : TComponent(menu), action_(action) {
  Build(menu, action->Caption());
}

TMenuItem::~TMenuItem() {
  delete item_;
}

void TMenuItem::Build(TPopupMenu* menu, const std::string& caption) {
  item_ = menu->Menu()->addAction(ToQString(caption));
  // The connection's context object is the QAction itself, so the connection ends when the
  // destructor deletes item_.
  QObject::connect(item_, &QAction::triggered, item_, [this] { Click(); });
}

std::string TMenuItem::Caption() const {
  return FromQString(item_->text());
}
bool TMenuItem::Enabled() const {
  return item_->isEnabled();
}
void TMenuItem::SetEnabled(bool enabled) {
  item_->setEnabled(enabled);
}

void TMenuItem::SetDefault(bool isDefault) {
  default_ = isDefault;
  QFont font = item_->font();
  font.setBold(isDefault);
  item_->setFont(font);
}

void TMenuItem::Click() {
  if (action_ != nullptr) {
    action_->Execute();
  } else {
    // Without a bound action, the item's own OnClick runs inside Guarded.
    Guarded(this, [this] { OnClick(this); });
  }
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), menu_(new QMenu) {}

TPopupMenu::~TPopupMenu() {
  DestroyComponents();
  delete menu_;
}

void TPopupMenu::AddSeparator() {
  menu_->addSeparator();
}

void TPopupMenu::Popup(int x, int y) {
  menu_->popup(QPoint(x, y));
}

}  // namespace tidewatch
