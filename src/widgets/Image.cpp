/*
 * Shows a picture in a QLabel: LoadFromFile decodes through LoadPicture into the label's pixmap, a
 * null image making Empty true, and stretching maps to the label's scaled contents.
 */
#include "widgets/Image.h"

#include <QLabel>
#include <QMouseEvent>

#include "widgets/Pictures.h"

namespace tidewatch {

namespace {
class ImageWidget : public QLabel {
 public:
  explicit ImageWidget(TImage* image) : image_(image) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A click counts only when the left button is released over the widget, so a press dragged off
    // it does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      image_->Click();
    }
  }

 private:
  TImage* image_;
};
}  // namespace

TImage::TImage(TComponent* owner) : TControl(owner) {
  SetWidget(new ImageWidget(this));
}

void TImage::LoadFromFile(const std::string& path) {
  static_cast<QLabel*>(Widget())->setPixmap(QPixmap::fromImage(LoadPicture(path)));
}

bool TImage::Empty() const {
  return static_cast<QLabel*>(Widget())->pixmap().isNull();
}

void TImage::SetStretch(bool stretch) {
  static_cast<QLabel*>(Widget())->setScaledContents(stretch);
}

}  // namespace tidewatch
