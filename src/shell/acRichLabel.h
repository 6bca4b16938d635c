#pragma once

#include <string>
#include <vector>

#include "widgets/RichText.h"

namespace tidewatch {

// The caption of a coloured label as lines of runs. Each line feed (with a
// carriage return before it) ends a line. A tag "[...]" sets what follows,
// across line breaks too: "DEF" or "DEFAULT" returns to `font`'s colour and
// style, one of the sixteen basic HTML colour names sets the colour, and any
// other tag sets the style from its letters B, I, S and U. Within a line with
// no "[" or no "]" left, the rest shows as it stands.
std::vector<TTextLine> ParseRichCaption(const std::string& caption, const TFont& font);

// A label whose caption carries colour and style tags.
class TacRichLabel : public TRichText {
 public:
  explicit TacRichLabel(TComponent* owner);

 protected:
  void CaptionChanged() override;
  void FontChanged() override;
};

}  // namespace tidewatch
