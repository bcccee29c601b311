// FormMsg: the popup notifier. A borderless window that rises from the bottom of the work area
// at its right end (or fades in where the desktop blends layered windows), shows a short
// message above a window onto a page of the maker's site, stays for a while or until the user
// closes it, and leaves the way it came. Popups shown together stack in slots (PopupSlots).
//
// Use: make one, LoadForm (it takes its slot and stands, shown and topmost, just below the work
// area), then DisplayMessage. The popup unloads itself when it has left; its slot is freed then.
// Every step of the animation is one tick of its timer; the countdown counts ticks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/forms/form.h"
#include "framework/forms/image_control.h"
#include "framework/forms/label.h"
#include "framework/forms/picture_box.h"
#include "framework/forms/timer_control.h"
#include "framework/forms/web_browser.h"

namespace app {

// The maker's page a popup shows a part of.
inline constexpr std::u16string_view kPopupPagePath = u"/Lingvaro-pc.Html";
// Put in front of the message of a popup that any click closes.
inline constexpr std::u16string_view kClickToClose = u"(click here to close)\r\n";

// What the desktop can show: plain colours only, gradients, or gradients and a window's
// transparency (only while layered windows are blended).
enum class PopupCapability { kPlain = 0, kGradients = 1, kTransparency = 2 };

class FormMsg : public framework::Form {
 public:
  // `maker_server` is the scheme and host of the maker's site.
  explicit FormMsg(std::u16string maker_server);

  // Shows the popup. `display_seconds` above 0: it closes by itself after that many hundred
  // ticks; 0: a click anywhere closes it (the message is preceded by kClickToClose); below 0:
  // only the close picture closes it. `fade` fades instead of sliding; `auto_fit` makes the
  // first slot's popup just tall enough for the message; `square` gives a square double frame
  // instead of rounded corners; `back_color` (a COLORREF) is the colour of background and frame;
  // `tube_fill` a two-band vertical gradient instead of the diagonal one.
  void DisplayMessage(std::u16string_view message, int display_seconds, bool fade, bool auto_fit,
                      bool square, win::COLORREF back_color, bool tube_fill);

  // Reading gives false; setting true starts the closing, false does nothing.
  bool CloseActivate() const { return false; }
  void SetCloseActivate(bool close);

  // --- What tests and the window's handlers look at ---------------------------------------------
  int Slot() const { return slot_; }
  PopupCapability Capability() const { return capability_; }
  int Countdown() const { return countdown_; }
  bool Arrived() const { return arrived_; }
  bool FadeMode() const { return fade_mode_; }
  // Fade mode: the transparency in percent.
  int Step() const { return step_; }
  framework::PictureBox& Picture1() { return picture1_; }
  framework::WebBrowser& WebBrowser1() { return web_browser1_; }
  framework::Image& Image1() { return image1_; }
  framework::Label& lblMessage() { return lbl_message_; }
  framework::Timer& Timer1() { return timer1_; }

 private:
  void LayOut();
  void ConnectEvents();
  void Form_Load();
  void Form_Unload();
  void Form_Click();
  void Form_MouseMove();
  void Image1_MouseMove();
  void Timer1_Timer();
  void FadeTick();
  void SlideTick();
  void RestWhileStaying();
  void StartClosing();

  void SetTopMost(bool on);
  void SetOpacity(int transparency);
  bool KeepsGradients(win::COLORREF color);
  win::SIZE InnerPixels() const;
  void FillDiagonal(win::COLORREF color);
  void FillTube(win::COLORREF color);
  void DrawFrame(bool square, win::COLORREF color);
  // The top of the popup's place: its slot's height above the work area's bottom (twips).
  double Target() const;

  std::u16string maker_server_;
  framework::PictureBox& picture1_;
  framework::WebBrowser& web_browser1_;
  framework::Label& lbl_message_;  // under the close picture, which it overlaps
  framework::Image& image1_;
  framework::Image& image2_;
  framework::Image& image3_;
  framework::Timer& timer1_;

  int slot_ = 0;
  PopupCapability capability_ = PopupCapability::kPlain;
  double work_bottom_ = 0;
  int countdown_ = 0;
  int step_ = 0;
  bool sticky_ = false;
  bool close_only_ = false;
  bool fade_mode_ = false;
  bool arrived_ = false;
};

}  // namespace app
