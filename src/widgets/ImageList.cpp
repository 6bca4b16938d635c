#include "widgets/ImageList.h"

#include <QPixmap>

#include "app/QtBridge.h"
#include "widgets/Pictures.h"

namespace tidewatch {

TImageList::TImageList(TComponent* owner, int width, int height)
    : TComponent(owner), width_(width), height_(height) {}

TImageList::~TImageList() {
  for (QPixmap* p : pictures_) delete p;
}

void TImageList::AddFile(const std::string& path) {
  pictures_.push_back(new QPixmap(QPixmap::fromImage(LoadPicture(path))));
}

const QPixmap* TImageList::Picture(int index) const {
  if (index < 0 || index >= Count() || pictures_[index]->isNull()) return nullptr;
  return pictures_[index];
}

}  // namespace tidewatch
