#pragma once

#include <functional>
#include <string>

namespace tidewatch {

// Message boxes with the flags and answers of the platform the program was
// designed on. Text and caption are UTF-8.
enum : unsigned {
  MB_OK = 0x0,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDYES = 6, IDNO = 7 };

// Once the program is ending no box is shown: the call answers at once, No
// where the box would ask Yes or No, OK otherwise.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

// Closes the boxes that are open, each answering as above.
void CloseMessageBoxes();

// Tests put a recorder in place of the real box; an empty function restores it.
using TMessageBoxFunc = std::function<int(const std::string&, const std::string&, unsigned)>;
void SetMessageBoxHandler(TMessageBoxFunc handler);

}  // namespace tidewatch
