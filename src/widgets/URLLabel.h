#pragma once

#include <string>

#include "app/Controls.h"

namespace tidewatch {

enum TTextStyle { tsNone, tsRaised };

// A line of text that opens a web address when clicked. It shows a hand
// cursor and no underline; once the desktop has accepted its address the
// text turns purple and stays so. Its width follows its caption, as a
// label's does; its height stays the layout's.
class TURLLabel : public TControl {
 public:
  explicit TURLLabel(TComponent* owner);

  // The address to open; when empty or blank the caption is opened.
  const std::string& URL() const { return url_; }
  void SetURL(const std::string& url) { url_ = url; }
  // Raised text has a highlight one pixel above and to the left.
  TTextStyle TextStyle() const { return textStyle_; }
  void SetTextStyle(TTextStyle style);
  // Takes the place and the height; the width follows the caption.
  void SetBounds(int left, int top, int width, int height) override;

  bool Visited() const { return visited_; }
  // The colour the text shows in now: the font's, or purple once visited.
  TColor TextColor() const;

  // OnClick, then the address handed to the desktop.
  void Click() override;

 protected:
  void CaptionChanged() override;
  void FontChanged() override;

 private:
  void FitToCaption();
  std::string url_;
  TTextStyle textStyle_ = tsNone;
  bool visited_ = false;
};

}  // namespace tidewatch
