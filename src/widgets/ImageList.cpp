/*
 * Keeps picture files and decodes each lazily: AddFile only records the path, and Picture decodes
 * the file on first request and caches the pixmap in the mutable slot.
 */
#include "widgets/ImageList.h"

#include <QPixmap>

#include "app/QtBridge.h"
#include "widgets/Pictures.h"

namespace tidewatch {

TImageList::TImageList(TComponent* owner, int width, int height)
    : TComponent(owner), width_(width), height_(height) {}

TImageList::~TImageList() = default;

void TImageList::AddFile(const std::string& path) {
  slots_.push_back({path, nullptr});
}

std::string TImageList::PictureFile(int index) const {
  return index >= 0 && index < Count() ? slots_[static_cast<std::size_t>(index)].path
                                       : std::string();
}

const QPixmap* TImageList::Picture(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  TSlot& slot = slots_[index];
  // A failed decode still stores a null pixmap, so the file is not read again and every later call
  // returns nullptr.
  if (!slot.picture)
    slot.picture = std::make_unique<QPixmap>(QPixmap::fromImage(LoadPicture(slot.path)));
  return slot.picture->isNull() ? nullptr : slot.picture.get();
}

}  // namespace tidewatch
