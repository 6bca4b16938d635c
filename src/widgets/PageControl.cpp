/*
 * Wraps a QTabWidget as a page control. Each TTabSheet registers itself while being constructed
 * through the private AddPage, which appends it to pages_ and adds its widget as a tab in one
 * step, so a page's list index and tab index stay equal while pages are added only this way. The
 * active page and accessible names go straight to the tab widget by index.
 */
#include "widgets/PageControl.h"

#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "app/QtBridge.h"

namespace tidewatch {

TTabSheet::TTabSheet(TPageControl* pageControl, const std::string& caption)
    : TWinControl(pageControl), pageControl_(pageControl) {
  SetWidget(new QWidget);
  // Comes after SetWidget, since AddPage hands the sheet's widget to the tab widget.
  pageControl->AddPage(this, caption);
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  auto* tabs = new QTabWidget;
  tabs->setDocumentMode(true);
  // Tabs too wide for the control are squeezed rather than scrolled.
  tabs->tabBar()->setUsesScrollButtons(false);
  // Without eliding, squeezed tabs keep their whole caption rather than ending in "…".
  tabs->tabBar()->setElideMode(Qt::ElideNone);
  SetWidget(tabs);
}

void TPageControl::AddPage(TTabSheet* page, const std::string& caption) {
  pages_.push_back(page);
  static_cast<QTabWidget*>(Widget())->addTab(page->Widget(), ToQString(caption));
}

void TPageControl::SetTabsVisible(bool visible) {
  static_cast<QTabWidget*>(Widget())->tabBar()->setVisible(visible);
}

void TPageControl::SetTabLook(int width, int height, TColor face) {
  static_cast<QTabWidget*>(Widget())->setStyleSheet(
      QStringLiteral("QTabBar::tab { width: %1px; height: %2px; background: %3; padding: 0px; "
                     "border: 1px solid #808080; border-bottom: none; }"
                     "QTabBar::tab:selected { font-weight: bold; }"
                     "QTabWidget::pane { border: 1px solid #808080; }")
          .arg(width)
          .arg(height)
          .arg(ToQColor(face).name()));
}

int TPageControl::PageCount() const {
  return static_cast<int>(pages_.size());
}

TTabSheet* TPageControl::Page(int index) const {
  // An index out of range gives nullptr, e.g. index 3 of a control with three pages.
  return index >= 0 && index < PageCount() ? pages_[index] : nullptr;
}

int TPageControl::PageIndex(const TTabSheet* page) const {
  auto found = std::find(pages_.begin(), pages_.end(), page);
  return found != pages_.end() ? static_cast<int>(found - pages_.begin()) : -1;
}

int TPageControl::ActivePageIndex() const {
  return static_cast<QTabWidget*>(Widget())->currentIndex();
}

void TPageControl::SetActivePageIndex(int index) {
  static_cast<QTabWidget*>(Widget())->setCurrentIndex(index);
}

void TPageControl::SetTabAccessibleName(int index, const std::string& name) {
  static_cast<QTabWidget*>(Widget())->tabBar()->setAccessibleTabName(index, ToQString(name));
}

}  // namespace tidewatch
