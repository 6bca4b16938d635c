#include "widgets/GroupBar.h"

#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include "app/Application.h"
#include "app/QtBridge.h"
#include "widgets/ImageList.h"

namespace {
constexpr int kBorder = 8;
constexpr int kCaptionHeight = 22;
constexpr int kItemHeight = 20;
}  // namespace

TGroupItem::TGroupItem(TGroup* group, const std::string& caption, int imageIndex, int tag)
    : TComponent(group), group_(group), caption_(caption), imageIndex_(imageIndex), tag_(tag) {}

void TGroupItem::Click() {
  Guarded(this, [this] { OnClick(this); });
}

TGroup::TGroup(TGroupBar* bar, const std::string& caption, TColor color, int height)
    : TComponent(bar), bar_(bar), caption_(caption), color_(color), height_(height) {}

TGroupItem* TGroup::AddItem(const std::string& caption, int imageIndex, int tag) {
  auto* item = new TGroupItem(this, caption, imageIndex, tag);
  items_.push_back(item);
  bar_->Rebuild();
  return item;
}

TGroupBar::TGroupBar(TComponent* owner) : TWinControl(owner) {
  SetWidget(new QWidget);
  SetColor(RGB(0xF7, 0xF6, 0xF5));
}

TGroup* TGroupBar::AddGroup(const std::string& caption, TColor color, int height) {
  auto* group = new TGroup(this, caption, color, height);
  groups_.push_back(group);
  Rebuild();
  return group;
}

int TGroupBar::GroupTop(const TGroup* group) const {
  int top = kBorder;
  for (const TGroup* g : groups_) {
    if (g == group) return top + kCaptionHeight;
    top += g->Height() + kBorder;
  }
  return top;
}

void TGroupBar::Rebuild() {
  QWidget* bar = Widget();
  const QObjectList children = bar->children();
  for (QObject* child : children) {
    if (child->property("groupPart").toBool()) delete child;
  }
  int width = Width() - 2 * kBorder;
  for (TGroup* group : groups_) {
    int top = GroupTop(group) - kCaptionHeight;
    auto* caption = new QLabel(ToQString(group->Caption()), bar);
    caption->setProperty("groupPart", true);
    caption->setGeometry(kBorder, top, width, kCaptionHeight);
    caption->setIndent(6);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setStyleSheet(QStringLiteral("background-color: %1; border-top-left-radius: 4px; "
                                          "border-top-right-radius: 4px;")
                               .arg(ToQColor(group->Color()).name()));
    auto* body = new QWidget(bar);
    body->setProperty("groupPart", true);
    body->setGeometry(kBorder, top + kCaptionHeight, width, group->Height() - kCaptionHeight);
    body->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid %1;")
                            .arg(ToQColor(group->Color()).name()));
    body->lower();
    int y = top + kCaptionHeight + 6;
    for (TGroupItem* item : group->Items()) {
      auto* button = new QToolButton(bar);
      button->setProperty("groupPart", true);
      button->setText(ToQString(item->Caption()));
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setAutoRaise(true);
      button->setCursor(Qt::PointingHandCursor);
      if (images_ != nullptr) {
        if (const QPixmap* icon = images_->Picture(item->ImageIndex())) button->setIcon(*icon);
      }
      button->setGeometry(kBorder + 6, y, width - 12, kItemHeight);
      button->setStyleSheet(
          QStringLiteral("QToolButton { border: none; text-align: left; }"
                         "QToolButton:hover { color: #0000ff; }"));
      QObject::connect(button, &QToolButton::clicked, button, [item] { item->Click(); });
      button->show();
      y += kItemHeight + 2;
    }
    caption->show();
    body->show();
  }
}
