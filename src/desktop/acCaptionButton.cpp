/*
 * Draws extra buttons into a form window's caption and handles their mouse input through the
 * form's message hooks. All buttons of a form share one list in a process-wide map, and all forms
 * share one tooltip window; the first constructed button creates both and the last destroyed one
 * frees them. LayoutButtons turns list order into offsets from the right edge, Geometry turns an
 * offset into caption coordinates, and DrawButton and Paint draw from that. Mouse messages carry a
 * press through capture and release into ButtonReleased, Toggle and the click events.
 * TacACaptionButton forwards each property to its button and then redraws, relayouts or updates
 * the tooltip as that property needs.
 */
#include "desktop/acCaptionButton.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "app/Controls.h"
#include "app/Forms.h"

namespace tidewatch {

using namespace win;

namespace {

using TacRealButtonsList = std::vector<TacCustomCaptionButton*>;
// The caption buttons of each form's window, in button order. Keyed by the
// form rather than its handle, so a list outlives the window's re-creation.
std::map<TComponent*, TacRealButtonsList>* TacVirtualBtnList = nullptr;
// The tooltip window shared by every button; it exists exactly as long as the map does.
HWND tooltipWindow = nullptr;
// Each constructed button takes the next id, which serves as its hit-test result and as its system
// command; ids are never reused within a run.
UINT nextButtonID = 5734;
// Tool ids for the tooltip window, one per registration, so registering again after a window
// change gets a fresh id.
std::uintptr_t nextToolID = 0;

// Null both before the first button exists and for a form that has no list.
TacRealButtonsList* ButtonsOf(TComponent* form) {
  if (TacVirtualBtnList == nullptr) return nullptr;
  auto found = TacVirtualBtnList->find(form);
  return found != TacVirtualBtnList->end() ? &found->second : nullptr;
}

// Blends each channel linearly with rounding: share 0 gives a, 1 gives b. Example: red 46 towards
// white at 0.6 gives 46 + 209 × 0.6 + 0.5 = 171.9, so 171.
TColor Mix(TColor a, TColor b, double share) {
  auto channel = [share](int x, int y) { return static_cast<int>(x + (y - x) * share + 0.5); };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

// A rounded, lit XP-style face over a base colour: dark rim, light inner
// edge at the top left, shade at the bottom right, a body brightening
// towards the top.
TBitmap XPFace(TColor base) {
  constexpr int kSize = 16;
  TBitmap face(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool rimX = x == 0 || x == kSize - 1, rimY = y == 0 || y == kSize - 1;
      TColor c;
      // The four corners get the lightest mix, which softens them against the dark rim.
      if (rimX && rimY) {
        c = Mix(base, clWhite, 0.6);
      } else if (rimX || rimY) {
        c = Mix(base, clBlack, 0.35);
      } else if (x == 1 || y == 1) {
        c = Mix(base, clWhite, 0.55);
      } else if (x == kSize - 2 || y == kSize - 2) {
        c = Mix(base, clBlack, 0.15);
      } else {
        // Body rows run from y = 2 to 13, so the white share falls from 0.35 at y = 2 to 0.35 × 1
        // / 12 ≈ 0.03 at y = 13.
        c = Mix(base, clWhite, 0.35 * (kSize - 2 - y) / (kSize - 4));
      }
      face.SetPixel(x, y, c);
    }
  }
  return face;
}

// Keeps only the outline: every pixel differing from the top-left one becomes `color`, the rest
// clNone. The disabled look draws it twice in two colours.
TBitmap Shape(const TBitmap& glyph, TColor color) {
  const TColor transparent = glyph.Pixel(0, 0);
  TBitmap shape(glyph.Width, glyph.Height, clNone);
  for (int i = 0; i < static_cast<int>(glyph.Pixels.size()); ++i) {
    if (glyph.Pixels[i] != transparent) shape.Pixels[i] = color;
  }
  return shape;
}

// Transparency is taken from the top-left pixel before black becomes the
// glyph colour, so a white glyph on a white ground stays a glyph.
TBitmap Recoloured(const TBitmap& glyph, TColor color) {
  const TColor transparent = glyph.Pixel(0, 0);
  TBitmap result = glyph;
  for (TColor& pixel : result.Pixels) {
    if (pixel == transparent) {
      pixel = clNone;
    } else if (pixel == clBlack) {
      pixel = color;
    }
  }
  return result;
}

TCursor CursorOf(std::int16_t index) {
  // Only two stored indices choose a cursor; every other value, including 0, gives the default
  // cursor.
  switch (index) {
    case -21:
      return crHandPoint;
    case -11:
      return crHourGlass;
    default:
      return crDefault;
  }
}

}  // namespace

// Builds the five XP faces in code from their names; any other name gives an empty bitmap.
TBitmap CaptionButtonBitmap(const std::string& name) {
  if (name == "ACCB_XP_BLUE") return XPFace(RGB(0x2E, 0x62, 0xD6));
  if (name == "ACCB_XP_GREEN") return XPFace(RGB(0x3A, 0x96, 0x3C));
  if (name == "ACCB_XP_RED") return XPFace(RGB(0xD0, 0x4A, 0x2A));
  if (name == "ACCB_XP_YELLOW") return XPFace(RGB(0xD6, 0xAA, 0x1E));
  if (name == "ACCB_XP_BROWN") return XPFace(RGB(0x96, 0x64, 0x3C));
  return TBitmap();
}

TacBtnOrder TacACaptionButton::BtnOrder() const {
  const TacRealButtonsList* list = ButtonsOf(button_.listOwner_);
  // Without a list, the order stored during loading is reported.
  if (list == nullptr) return button_.storedOrder_;
  return static_cast<int>(std::find(list->begin(), list->end(), &button_) - list->begin());
}

void TacACaptionButton::SetBtnOrder(TacBtnOrder order) {
  // While loading, the value is only kept; Loaded later sorts every list by these stored orders.
  if (button_.IsLoading()) {
    button_.storedOrder_ = static_cast<std::int16_t>(order);
    return;
  }
  TacRealButtonsList* list = ButtonsOf(button_.listOwner_);
  if (list == nullptr) return;
  // Clamped into the list: with three buttons, 7 becomes 2 (the last place) and -1 becomes 0.
  order = std::clamp(order, 0, static_cast<int>(list->size()) - 1);
  // Removing before inserting makes the index count the list without this button, so the button
  // lands exactly at `order`.
  std::erase(*list, &button_);
  list->insert(list->begin() + order, &button_);
  button_.Relayout();
}

std::int16_t TacACaptionButton::Cursor() const {
  return button_.cursor_;
}
void TacACaptionButton::SetCursor(std::int16_t cursor) {
  button_.cursor_ = cursor;
}
std::int16_t TacACaptionButton::CursorDown() const {
  return button_.cursorDown_;
}
void TacACaptionButton::SetCursorDown(std::int16_t cursor) {
  button_.cursorDown_ = cursor;
}

bool TacACaptionButton::Enabled() const {
  return button_.enabled_;
}
void TacACaptionButton::SetEnabled(bool enabled) {
  // The tooltip is refreshed because a disabled button shows no hint, and the face is redrawn in
  // its current pressed state.
  button_.enabled_ = enabled;
  button_.UpdateTool();
  button_.DrawButton(button_.pushed_);
}

const std::string& TacACaptionButton::Hint() const {
  return button_.hint_;
}
void TacACaptionButton::SetHint(const std::string& hint) {
  button_.hint_ = hint;
  button_.UpdateTool();
}

int TacACaptionButton::SeparatorWidth() const {
  return button_.separatorWidth_;
}
void TacACaptionButton::SetSeparatorWidth(int width) {
  // Stored in one byte, so only 0 to 255 keep their value; 300 would become 44.
  button_.separatorWidth_ = static_cast<std::uint8_t>(width);
  button_.Relayout();
}

bool TacACaptionButton::ShowHint() const {
  return button_.showHint_;
}
void TacACaptionButton::SetShowHint(bool show) {
  button_.showHint_ = show;
  button_.UpdateTool();
}

TacCaptionButtonStyle TacACaptionButton::Style() const {
  return button_.style_;
}
void TacACaptionButton::SetStyle(TacCaptionButtonStyle style) {
  button_.style_ = style;
  button_.DrawButton(button_.pushed_);
}

bool TacACaptionButton::Visible() const {
  return button_.visible_;
}
void TacACaptionButton::SetVisible(bool visible) {
  // Hiding also drops the hint and lets the buttons after this one move into its slot.
  button_.visible_ = visible;
  button_.UpdateTool();
  button_.Relayout();
}

TacCaptionButtonXPStyleColor TacACaptionButton::XPStyleColor() const {
  return button_.xpStyleColor_;
}
void TacACaptionButton::SetXPStyleColor(TacCaptionButtonXPStyleColor color) {
  button_.xpStyleColor_ = color;
  button_.DrawButton(button_.pushed_);
}

TacCustomCaptionButton::TacCustomCaptionButton(TComponent* owner)
    : TacHFormHookComponentWatchCaption(owner), listOwner_(owner) {
  // The first button of the process creates the map and the shared tooltip window.
  if (TacVirtualBtnList == nullptr) {
    TacVirtualBtnList = new std::map<TComponent*, TacRealButtonsList>;
    RegisterTooltipClass();
    tooltipWindow = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "",
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0);
  }
  buttonID_ = nextButtonID++;
  (*TacVirtualBtnList)[listOwner_].push_back(this);
  LayoutButtons(listOwner_, true);
}

TacCustomCaptionButton::~TacCustomCaptionButton() {
  // Marked hidden first so the tooltip rect is emptied. The layout still finds this button in the
  // list but skips it, moving the others.
  visible_ = false;
  UpdateTool();
  LayoutButtons(listOwner_, true);
  if (TacRealButtonsList* list = ButtonsOf(listOwner_)) {
    std::erase(*list, this);
    // A form's entry goes with its last button, and the map and tooltip window go with the last
    // button of all.
    if (list->empty()) TacVirtualBtnList->erase(listOwner_);
  }
  RemoveTool();
  if (TacVirtualBtnList != nullptr && TacVirtualBtnList->empty()) {
    delete std::exchange(TacVirtualBtnList, nullptr);
    DestroyWindow(std::exchange(tooltipWindow, nullptr));
  }
}

HWND TacCustomCaptionButton::TooltipWindow() {
  return tooltipWindow;
}

void TacCustomCaptionButton::SetGlyph(const TBitmap& glyph) {
  glyph_ = glyph;
  DrawButton(pushed_);
}

void TacCustomCaptionButton::SetGlyphDown(const TBitmap& glyph) {
  glyphDown_ = glyph;
  DrawButton(pushed_);
}

void TacCustomCaptionButton::SetButtonFont(const TFont& font) {
  buttonFont_ = font;
  DrawButton(pushed_);
}

void TacCustomCaptionButton::LayoutButtons(TComponent* form, bool repaint) {
  const TacRealButtonsList* list = ButtonsOf(form);
  if (list == nullptr || list->empty()) return;
  // The first button's window decides whether tool-window metrics apply to the whole list.
  const HWND window = list->front()->OwnerWindow();
  const bool toolWindow = (GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  const int bw = GetSystemMetrics(toolWindow ? SM_CXSMSIZE : SM_CXSIZE);
  int offset = 2;
  // Offsets count leftwards from the right end of the caption. With bw = 18 and no separators, the
  // first visible button gets 18 and the second 34. Hidden buttons take no space.
  for (TacCustomCaptionButton* button : *list) {
    if (!button->visible_) continue;
    offset += button->separatorWidth_ + bw - 2;
    button->buttonOffset_ = offset;
  }
  if (repaint) RedrawWindow(window);
}

void TacCustomCaptionButton::Relayout() const {
  LayoutButtons(listOwner_, true);
}

void TacCustomCaptionButton::Loaded() {
  TacHFormHookComponentWatchCaption::Loaded();
  if (TacRealButtonsList* list = ButtonsOf(listOwner_)) {
    const TacRealButtonsList before = *list;
    // Stable, so buttons with equal stored orders keep their creation order; relayout happens only
    // when the order actually changed.
    std::stable_sort(list->begin(), list->end(), [](const auto* a, const auto* b) {
      return a->storedOrder_ < b->storedOrder_;
    });
    if (*list != before) Relayout();
  }
  // The tooltip tool is registered here, once loading is over, not in the constructor.
  RegisterTool();
}

TacCustomCaptionButton::TGeometry TacCustomCaptionButton::Geometry() const {
  TGeometry g;
  const HWND window = OwnerWindow();
  const DWORD style = GetWindowLong(window, GWL_STYLE);
  const DWORD exStyle = GetWindowLong(window, GWL_EXSTYLE);
  auto* control = dynamic_cast<TControl*>(OwnerComponent());
  int width = control != nullptr ? control->Width() : 0;
  // Tool windows use the small box size and give up no width for minimize, maximize or help boxes.
  if ((exStyle & WS_EX_TOOLWINDOW) != 0) {
    g.bw = GetSystemMetrics(SM_CXSMSIZE);
    g.bh = GetSystemMetrics(SM_CYSMSIZE);
  } else {
    g.bw = GetSystemMetrics(SM_CXSIZE);
    g.bh = GetSystemMetrics(SM_CYSIZE);
    // Minimize and maximize boxes come as a pair, so either style reserves two widths; the help
    // box is counted only when neither is set.
    if ((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0) {
      width -= 2 * g.bw;
    } else if ((exStyle & WS_EX_CONTEXTHELP) != 0) {
      width -= g.bw;
    }
  }
  if ((style & WS_SYSMENU) != 0) width -= g.bw;
  // A minimized window, or one without a sizing border, uses the dialog frame size.
  const bool frame = (style & WS_MINIMIZE) == 0 && (style & WS_THICKFRAME) != 0;
  g.fx = GetSystemMetrics(frame ? SM_CXFRAME : SM_CXDLGFRAME);
  g.fy = GetSystemMetrics(frame ? SM_CYFRAME : SM_CYDLGFRAME);
  // Example: width 400 with both boxes and a system menu loses 54 at bw = 18, leaving 346. With
  // offset 18 and fx = 4 the button starts at 346 − 18 − 8 = 320.
  g.left = width - buttonOffset_ - 2 * g.fx;
  return g;
}

bool TacCustomCaptionButton::CanDraw() const {
  // WS_CAPTION is two bits, border and dialog frame, so the equality test requires both.
  return visible_ && !IsLoading() &&
         (GetWindowLong(OwnerWindow(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

int TacCustomCaptionButton::CaptionStripHeight() const {
  const bool toolWindow = (GetWindowLong(OwnerWindow(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  return GetSystemMetrics(toolWindow ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// The frame is painted whole by the window; the button asks for a repaint
// and draws itself into it once the window has drawn its frame.
void TacCustomCaptionButton::DrawButton(bool pushed) {
  // Kept even when nothing can be drawn, so the next Paint shows the right state.
  pushed_ = pushed;
  if (!CanDraw()) return;
  const TGeometry g = Geometry();
  // The rect starts two pixels below the top frame edge and is two narrower and four lower than a
  // system box; Paint computes the same rect.
  buttonRect_ = RECT{g.left, g.fy + 2, g.left + g.bw - 2, g.fy + 2 + g.bh - 4};
  RedrawWindow(OwnerWindow());
}

void TacCustomCaptionButton::Paint(TCanvas& canvas) {
  if (!CanDraw()) return;
  const TGeometry g = Geometry();
  buttonRect_ = RECT{g.left, g.fy + 2, g.left + g.bw - 2, g.fy + 2 + g.bh - 4};
  const TRect face{g.left + g.fy + 2, g.fy + 2, g.bw - 2, g.bh - 4};
  // cbsAuto follows whether a visual theme is active at paint time.
  const bool xp = style_ == cbsWinXP || (style_ == cbsAuto && IsThemeActive());
  if (xp) {
    static const char* const kFaces[] = {"ACCB_XP_BLUE", "ACCB_XP_GREEN", "ACCB_XP_RED",
                                         "ACCB_XP_YELLOW", "ACCB_XP_BROWN"};
    canvas.StretchDraw(face, CaptionButtonBitmap(kFaces[xpStyleColor_]));
  } else {
    canvas.DrawPushButton(face, pushed_);
  }
  if (glyph_.Empty()) {
    DrawLetter(canvas, face, xp);
  } else {
    DrawGlyph(canvas, face, xp);
  }
}

void TacCustomCaptionButton::DrawGlyph(TCanvas& canvas, const TRect& face, bool xp) const {
  const TBitmap& glyph = pushed_ && !glyphDown_.Empty() ? glyphDown_ : glyph_;
  // A pushed glyph sits one pixel further right and down than a released one.
  const int shift = pushed_ ? 3 : 2;
  const TRect place{face.Left + shift, face.Top + shift, face.Width - 4, face.Height - 4};
  if (enabled_) {
    // On an XP face the glyph's black turns white; on a classic face it turns the button text
    // colour.
    canvas.StretchDraw(place, Recoloured(glyph, xp ? clWhite : clBtnText));
    return;
  }
  // Disabled: a highlight copy one pixel down-right under a shadow copy gives an engraved glyph.
  canvas.StretchDraw(TRect{place.Left + 1, place.Top + 1, place.Width, place.Height},
                     Shape(glyph, clBtnHighlight));
  canvas.StretchDraw(place, Shape(glyph, clBtnShadow));
}

void TacCustomCaptionButton::DrawLetter(TCanvas& canvas, const TRect& face, bool xp) const {
  TFont font = buttonFont_;
  // The letter's height follows the system caption box height, whatever height the button font
  // had.
  font.Height = GetSystemMetrics(SM_CYSIZE) - 7;
  const std::string letter(1, FaceLetter);
  const int shift = pushed_ ? 1 : 0;
  // Centred on the face: for width 16 and a letter 8 wide the letter starts at Left + 9 − 1 − 4 =
  // Left + 4, then moves by the offsets and one more pixel when pushed.
  const int x = face.Left + (face.Width + 2) / 2 - 1 - canvas.TextWidth(letter, font) / 2 +
                LetterOffsetX + shift;
  const int y = face.Top + LetterOffsetY + shift;
  if (enabled_) {
    if (xp) font.Color = clWhite;
    canvas.TextOut(x, y, letter, font);
    return;
  }
  // Disabled letters get the same two-colour engraving as disabled glyphs.
  font.Color = clBtnHighlight;
  canvas.TextOut(x + 1, y + 1, letter, font);
  font.Color = clBtnShadow;
  canvas.TextOut(x, y, letter, font);
}

void TacCustomCaptionButton::SetFormCursor(std::int16_t cursor) const {
  if (auto* control = dynamic_cast<TControl*>(OwnerComponent())) {
    control->SetCursor(CursorOf(cursor));
  }
}

void TacCustomCaptionButton::BeforeMessage(TMessage& msg, bool& handled) {
  switch (msg.Msg) {
    case WM_SETCURSOR:
      // The low word of lParam is the hit-test code, which over this button is its id as returned
      // from WM_NCHITTEST.
      if (OnButton(static_cast<WPARAM>(LOWORD(static_cast<std::uintptr_t>(msg.LParam))))) {
        SetFormCursor(pushed_ ? cursorDown_ : cursor_);
        // A result of 1 with handled set keeps the window from setting its own cursor afterwards.
        msg.Result = 1;
        handled = true;
      }
      break;
    case WM_NCLBUTTONDBLCLK:
      // The second press of a double click is a press like the first.
      if (OnButton(msg.WParam)) msg.Msg = WM_NCLBUTTONDOWN;
      break;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
      // Right-button presses and releases on the button are kept from the window's own handling.
      if (OnButton(msg.WParam)) handled = true;
      break;
    default:
      break;
  }
}

void TacCustomCaptionButton::AfterMessage(TMessage& msg) {
  TacHFormHookComponentWatchCaption::AfterMessage(msg);
  switch (msg.Msg) {
    case WM_NCHITTEST: {
      TForm* form = GetOwnerForm();
      // Only points the window itself reports as caption are considered, and only while the button
      // is visible.
      if (msg.Result == HTCAPTION && visible_ && form != nullptr) {
        const POINT p =
            form->ScreenToClient(POINT{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)});
        const TGeometry g = Geometry();
        // Client coordinates put the caption above the client area, so a caption point has
        // negative y.
        if (g.left < p.x && p.x <= g.left + g.bw - 1 && p.y < 0) {
          // Coming back over the button while still tracking shows it pressed again.
          if (tracking_ && !pushed_) DrawButton(true);
          msg.Result = buttonID_;
          break;
        }
      }
      // Off the button, a pressed look is dropped unless the button is latched down.
      if (!down_ && pushed_) DrawButton(false);
      break;
    }
    case WM_NCLBUTTONDBLCLK:
      if (msg.WParam == HTCAPTION) OnCaptionDblClick(this);
      break;
    case WM_NCLBUTTONDOWN:
      if (!enabled_ || !visible_) break;
      if (OnButton(msg.WParam)) {
        DrawButton(true);
        SetFormCursor(cursorDown_);
        if (!tracking_) {
          tracking_ = true;
          // Capture makes the release reach this window even when it happens off the caption.
          SetCapture(OwnerWindow());
        }
      } else {
        if (!down_) DrawButton(false);
        if (tracking_) {
          tracking_ = false;
          ReleaseCapture();
        }
      }
      break;
    case WM_MOUSEMOVE:
      if (tracking_ && !down_ && pushed_) {
        const int y = GET_Y_LPARAM(msg.LParam);
        const int h = CaptionStripHeight();
        // With h = 19, y from −20 to −1 counts as the caption strip; outside it the pressed look
        // is dropped, though the capture stays.
        if (y < -h - 1 || y > -1) DrawButton(false);
      }
      break;
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      if (tracking_) ButtonReleased();
      break;
    case WM_NCPAINT:
      // The hook passes the canvas for the non-client area in lParam; 0 means there is nothing to
      // draw on.
      if (msg.LParam != 0) Paint(*reinterpret_cast<TCanvas*>(msg.LParam));
      UpdateTool();
      break;
    case WM_NCACTIVATE:
      DrawButton(pushed_);
      UpdateTool();
      break;
    case WM_SYSCOMMAND:
      // A system command carrying the button's id toggles it and fires the menu command events.
      if (msg.WParam == buttonID_) {
        BeforeMenuCommand();
        Toggle();
        DoMenuCommand();
      }
      break;
    default:
      break;
  }
}

void TacCustomCaptionButton::ButtonReleased() {
  tracking_ = false;
  ReleaseCapture();
  // A click counts only while the button is still drawn pressed, that is, when the release
  // happened over it.
  if (pushed_) {
    BeforeClick();
    Toggle();
    DoClick();
  }
  // A button that can stay down keeps its drawn state; others always pop back up.
  if (!AllowDown) DrawButton(false);
}

void TacCustomCaptionButton::Toggle() {
  // Without AllowDown, down_ never changes, so neither OnDown nor OnUp fires.
  if (!AllowDown) return;
  down_ = !down_;
  if (down_) {
    DoDown();
  } else {
    DoUp();
  }
}

void TacCustomCaptionButton::WindowRecreated() {
  // The tool was bound to the old window handle, so it is removed and added again for the new one
  // before the layout is redone.
  TacHFormHookComponentWatchCaption::WindowRecreated();
  RemoveTool();
  RegisterTool();
  Relayout();
}

void TacCustomCaptionButton::CaptionChanged() {
  DrawButton(pushed_);
}

void TacCustomCaptionButton::BeforeClick() {}

void TacCustomCaptionButton::DoClick() {
  // Both the click path and the menu command path end in Click, so OnClickNotify fires for either.
  OnClick(this);
  Click();
}

void TacCustomCaptionButton::BeforeMenuCommand() {}

void TacCustomCaptionButton::DoMenuCommand() {
  OnMenuCommand(this);
  Click();
}

void TacCustomCaptionButton::Click() {
  OnClickNotify(this);
}

void TacCustomCaptionButton::DoDown() {
  OnDown(this);
}

void TacCustomCaptionButton::DoUp() {
  OnUp(this);
}

void TacCustomCaptionButton::RegisterTool() {
  if (tooltipWindow == nullptr) return;
  toolInfo_ = TOOLINFO{};
  toolInfo_.cbSize = TOOLINFO_SIZE;
  // TTF_SUBCLASS lets the tooltip watch the window's mouse messages by itself.
  toolInfo_.uFlags = TTF_SUBCLASS;
  toolInfo_.hwnd = OwnerWindow();
  toolInfo_.uId = nextToolID++;
  SendMessage(tooltipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&toolInfo_));
  toolRegistered_ = true;
  // Adding leaves the rect and text unset; UpdateTool fills them right away.
  UpdateTool();
}

void TacCustomCaptionButton::UpdateTool() {
  if (tooltipWindow == nullptr) return;
  if (visible_ && enabled_ && showHint_ && !hint_.empty()) {
    const TGeometry g = Geometry();
    // Client coordinates again: the tool covers the caption strip above the client area, across
    // the button's width.
    toolInfo_.rect = RECT{g.left + 1, -CaptionStripHeight(), g.left + g.bw - 1, 0};
    toolInfo_.lpszText = hint_;
  } else {
    // An empty rect can never contain the pointer, so no tip appears.
    toolInfo_.rect = RECT{};
  }
  SendMessage(tooltipWindow, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&toolInfo_));
}

void TacCustomCaptionButton::RemoveTool() {
  // The flag skips tools that are not registered, such as the tool of a button destroyed before
  // Loaded ran.
  if (!toolRegistered_ || tooltipWindow == nullptr) return;
  SendMessage(tooltipWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&toolInfo_));
  toolRegistered_ = false;
}

}  // namespace tidewatch
