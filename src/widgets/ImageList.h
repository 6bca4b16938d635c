#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Classes.h"

class QPixmap;

namespace tidewatch {

// A strip of equally sized small pictures, picked by index.
class TImageList : public TComponent {
 public:
  TImageList(TComponent* owner, int width, int height);
  ~TImageList() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(slots_.size()); }
  // Adds a picture file (PNG, GIF, JPEG); a missing file adds an empty slot.
  // The file is decoded when its picture is first drawn: most of the
  // program's icons sit on pages that may never be shown.
  void AddFile(const std::string& path);
  const QPixmap* Picture(int index) const;
  // The file a picture came from; empty for an index out of range.
  std::string PictureFile(int index) const;

 private:
  struct TSlot {
    std::string path;
    std::unique_ptr<QPixmap> picture;
  };
  int width_, height_;
  mutable std::vector<TSlot> slots_;
};

}  // namespace tidewatch
