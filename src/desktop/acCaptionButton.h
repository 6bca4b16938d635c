#pragma once

#include <cstdint>
#include <string>

#include "app/Events.h"
#include "app/Graphics.h"
#include "desktop/acClasses.h"
#include "platform/win/Tooltips.h"

namespace tidewatch {

class TCanvas;
class TacCustomCaptionButton;

enum TacCaptionButtonStyle { cbsAuto, cbsWin9x, cbsWinXP };
enum TacCaptionButtonXPStyleColor { xpcBlue, xpcGreen, xpcRed, xpcYellow, xpcBrown };
using TacBtnOrder = int;

enum TacMenuSeparator : unsigned { seBefore = 1, seAfter = 2 };
using TacMenuSeparators = unsigned;

// The published face of a caption button's settings: each property reads
// and writes the button's own field.
class TacACaptionButton {
 public:
  explicit TacACaptionButton(TacCustomCaptionButton& button) : button_(button) {}

  // The button's place among its window's caption buttons.
  TacBtnOrder BtnOrder() const;
  void SetBtnOrder(TacBtnOrder order);
  std::int16_t Cursor() const;
  void SetCursor(std::int16_t cursor);
  std::int16_t CursorDown() const;
  void SetCursorDown(std::int16_t cursor);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  const std::string& Hint() const;
  void SetHint(const std::string& hint);
  int SeparatorWidth() const;
  void SetSeparatorWidth(int width);
  bool ShowHint() const;
  void SetShowHint(bool show);
  TacCaptionButtonStyle Style() const;
  void SetStyle(TacCaptionButtonStyle style);
  bool Visible() const;
  void SetVisible(bool visible);
  TacCaptionButtonXPStyleColor XPStyleColor() const;
  void SetXPStyleColor(TacCaptionButtonXPStyleColor color);

 private:
  TacCustomCaptionButton& button_;
};

// The button as a command of the window's system menu. The forms' frames
// have no system menu, so the settings are kept and nothing is added.
struct TacSystemMenu {
  bool ApplyToMenu = false;
  std::string Caption;
  int Position = -1;
  TacMenuSeparators Separators = 0;
};

// An extra button in a form's title bar, left of the standard ones, with
// its own hit testing, pressed look, cursor, tooltip and click. It takes
// part in the form's window messages through the window hooks.
class TacCustomCaptionButton : public TacHFormHookComponentWatchCaption {
 public:
  explicit TacCustomCaptionButton(TComponent* owner);
  ~TacCustomCaptionButton() override;

  TacACaptionButton* CaptionButton() { return &settings_; }
  TacSystemMenu* SystemMenu() { return &systemMenu_; }

  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);
  const TBitmap& GlyphDown() const { return glyphDown_; }
  void SetGlyphDown(const TBitmap& glyph);
  const TFont& ButtonFont() const { return buttonFont_; }
  void SetButtonFont(const TFont& font);

  // The hit-test code the button answers over its area.
  win::UINT ButtonID() const { return buttonID_; }
  int ButtonOffset() const { return buttonOffset_; }
  bool Pushed() const { return pushed_; }
  bool Tracking() const { return tracking_; }
  bool Down() const { return down_; }
  // Left and right in client x, top a window y, as last drawn.
  const win::RECT& ButtonRect() const { return buttonRect_; }
  const TOOLINFO& ToolInfo() const { return toolInfo_; }
  bool ToolRegistered() const { return toolRegistered_; }

  // Sets the pressed look and paints the button.
  void DrawButton(bool pushed);

  // Places every visible button of the form's window from the right,
  // optionally repainting the frame.
  static void LayoutButtons(TComponent* form, bool repaint);
  // The tooltip window shared by every caption button; null when none is.
  static win::HWND TooltipWindow();

  TNotifyEvent OnCaptionDblClick;

 protected:
  void Loaded() override;
  void BeforeMessage(TMessage& msg, bool& handled) override;
  void AfterMessage(TMessage& msg) override;
  void WindowRecreated() override;
  void CaptionChanged() override;

  virtual void BeforeClick();
  virtual void DoClick();
  virtual void BeforeMenuCommand();
  virtual void DoMenuCommand();
  virtual void Click();
  virtual void DoDown();
  virtual void DoUp();

  // Toggle buttons latch Down on each click.
  bool AllowDown = false;
  char FaceLetter = 'A';
  int LetterOffsetX = 0;
  int LetterOffsetY = 0;
  TNotifyEvent OnClick;
  TNotifyEvent OnMenuCommand;
  TNotifyEvent OnClickNotify;
  TNotifyEvent OnDown;
  TNotifyEvent OnUp;

 private:
  friend class TacACaptionButton;

  // The button's place and size on the owner's window as it is now.
  struct TGeometry {
    int bw = 0, bh = 0, left = 0, fx = 0, fy = 0;
  };
  TGeometry Geometry() const;
  bool CanDraw() const;
  void Paint(TCanvas& canvas);
  void DrawGlyph(TCanvas& canvas, const TRect& face, bool xp) const;
  void DrawLetter(TCanvas& canvas, const TRect& face, bool xp) const;
  int CaptionStripHeight() const;
  bool OnButton(win::WPARAM hit) const { return hit == buttonID_; }
  void SetFormCursor(std::int16_t cursor) const;
  void ButtonReleased();
  void Toggle();
  void Relayout() const;

  void RegisterTool();
  void UpdateTool();
  void RemoveTool();

  TacACaptionButton settings_{*this};
  TacSystemMenu systemMenu_;
  std::int16_t storedOrder_ = -1;
  std::int16_t cursor_ = 0;
  std::int16_t cursorDown_ = 0;
  bool down_ = false;
  bool enabled_ = true;
  TBitmap glyph_;
  TBitmap glyphDown_;
  std::string hint_;
  std::uint8_t separatorWidth_ = 0;
  bool showHint_ = true;
  TFont buttonFont_{"Arial", 12, clBtnText, 0};
  TacCaptionButtonStyle style_ = cbsAuto;
  bool visible_ = true;
  TacCaptionButtonXPStyleColor xpStyleColor_ = xpcBlue;
  bool toolRegistered_ = false;
  win::UINT buttonID_ = 0;
  int buttonOffset_ = 0;
  bool tracking_ = false;
  bool pushed_ = false;
  win::RECT buttonRect_;
  TOOLINFO toolInfo_;
  TComponent* listOwner_ = nullptr;
};

// The face bitmaps of the caption buttons by resource name: the five XP
// faces "ACCB_XP_BLUE" … "ACCB_XP_BROWN"; empty for an unknown name.
TBitmap CaptionButtonBitmap(const std::string& name);

}  // namespace tidewatch
