#pragma once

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
  int Count() const { return static_cast<int>(pictures_.size()); }
  // Adds a picture file (PNG, GIF, JPEG); a missing file adds an empty slot.
  void AddFile(const std::string& path);
  const QPixmap* Picture(int index) const;

 private:
  int width_, height_;
  std::vector<QPixmap*> pictures_;
};

}  // namespace tidewatch
