/*
 * Each action makes its shortcut when it is built, parented to its window's widget, and runs its
 * handler through Guarded, so an error escaping OnExecute goes to the application's error box.
 */
#include "app/ActnList.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "app/Application.h"
#include "app/Forms.h"
#include "app/QtBridge.h"

namespace tidewatch {

TAction::TAction(TForm* form, const std::string& caption, const std::string& shortCut)
    : TComponent(form), caption_(caption), shortCut_(shortCut) {
  if (!shortCut_.empty() && form != nullptr && form->Widget() != nullptr) {
    auto* shortcut = new QShortcut(QKeySequence(ToQString(shortCut_)), form->Widget());
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this] { Execute(); });
  }
}

void TAction::Execute() {
  // Checked on every call, so a disabled action's shortcut still exists but does nothing.
  if (!enabled_) return;
  Guarded(this, [this] { OnExecute(this); });
}

}  // namespace tidewatch
