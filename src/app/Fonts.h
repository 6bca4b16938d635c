#pragma once

#include <QFont>
#include <string>

namespace tidewatch {

// The layouts name Windows fonts: "宋体" for nearly every text, "黑体" for the
// two 20-pixel headings and "MS Sans Serif" for the list header and the About
// box's links. These are the installed faces that stand for them.
inline constexpr const char* kSongFace = "AR PL UMing CN";
inline constexpr const char* kHeiFace = "WenQuanYi Micro Hei";

// Maps the layouts' font names to the installed faces, and makes the
// layouts' own font the toolkit's default, so that menus, tooltips and
// message boxes draw with a face already loaded.
void SetUpFonts();

// A font of the layouts by its name and height in pixels.
QFont LayoutFont(const std::string& name, int pixels);

}  // namespace tidewatch
