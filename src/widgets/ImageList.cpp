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
  files_.push_back(path);
}

std::string TImageList::PictureFile(int index) const {
  return index >= 0 && index < Count() ? files_[static_cast<std::size_t>(index)] : std::string();
}

const QPixmap* TImageList::Picture(int index) const {
  if (index < 0 || index >= Count() || pictures_[index]->isNull()) return nullptr;
  return pictures_[index];
}

}  // namespace tidewatch
