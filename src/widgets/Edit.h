#pragma once

#include <string>
#include <vector>

#include "app/Controls.h"

namespace tidewatch {

// A one-line text field.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  std::string Text() const;
  void SetText(const std::string& text);
};

// A text field of several lines.
class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* owner);
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
};

}  // namespace tidewatch
