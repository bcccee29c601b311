/*
 * Shows a small borderless message window that fades or slides in at the bottom right of the work
 * area, waits and goes away again. Loading it fixes the work area's bottom edge, the blending
 * capability and a slot number that decides how high it stacks; DisplayMessage depends on these
 * and starts the timer. From then on each tick runs one animation step. A countdown_ above 0 means
 * arriving or staying, and 0 means closing, whether it ran out or a click set it. The tick that
 * finds the closing finished unloads the form, which gives the slot back.
 */
#include "app/periphery/form_msg.h"

#include <algorithm>
#include <cmath>

#include "app/periphery/popup_slots.h"
#include "core/makers_files.h"
#include "framework/app.h"
#include "framework/basic_numbers.h"
#include "framework/forms/drawing_surface.h"
#include "framework/resources.h"
#include "framework/std_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/owned.h"
#include "platform/window/geometry.h"
#include "platform/window/input.h"
#include "platform/window/rect_api.h"
#include "platform/window/styles.h"
#include "platform/window/system_info.h"
#include "platform/window/window_api.h"
#include "platform/window/zorder.h"

namespace app {

namespace {

using framework::kTwipsPerPixel;

constexpr std::u16string_view kDesignMessage = u"每日一句学英语";
constexpr win::COLORREF kDesignBackColor = 0xC0C000;  // red 0, green 192, blue 192
constexpr win::COLORREF kWhite = 0xFFFFFF;
constexpr double kLabelLineHeight = 195;  // twips
constexpr int kTimerMs = 1;
// Waiting time is counted in ticks: a popup shown for 5 seconds starts with a countdown of 500.
constexpr int kTicksPerSecond = 100;
constexpr int kSlotOneSlideStep = 50;  // twips a tick
constexpr int kSlideStep = 100;
constexpr int kFadeStep = 2;  // percent a tick
// Place in the z-order without moving, sizing or activating; show; redraw the frame.
constexpr win::UINT kTopMostFlags = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOACTIVATE |
                                    win::SWP_FRAMECHANGED | win::SWP_SHOWWINDOW |
                                    win::SWP_NOOWNERZORDER;

// Gives null when the program has no such icon resource, and the image is then left without a
// picture.
std::shared_ptr<framework::StdPicture> IconResource(std::u16string_view name) {
  if (const auto bytes = framework::FindResource(name, u"ICON"))
    return framework::LoadPicture(*bytes);
  return nullptr;
}

win::TRIVERTEX Vertex(int x, int y, win::COLORREF color) {
  // GradientFill wants 16-bit channels, so a byte is moved to the upper half: 192 becomes 49152
  // and 255 becomes 65280.
  const auto channel = [](int value) { return static_cast<win::COLOR16>(value * 256); };
  return {x,
          y,
          channel(win::GetRValue(color)),
          channel(win::GetGValue(color)),
          channel(win::GetBValue(color)),
          0};
}

// Counts line feeds, so empty text is one line and "a\nb" is two; lines wrapped by the label's
// width are not counted.
int LineCount(std::u16string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
}

}  // namespace

FormMsg::FormMsg(std::u16string maker_server)
    : Form(u"FormMsg"),
      maker_server_(std::move(maker_server)),
      picture1_(AddControl<framework::PictureBox>(u"Picture1")),
      web_browser1_(AddControl<framework::WebBrowser>(u"WebBrowser1")),
      lbl_message_(AddControl<framework::Label>(u"lblMessage")),
      image1_(AddControl<framework::Image>(u"Image1")),
      image2_(AddControl<framework::Image>(u"Image2")),
      image3_(AddControl<framework::Image>(u"Image3")),
      timer1_(AddControl<framework::Timer>(u"Timer1")) {
  LayOut();
  ConnectEvents();
}

void FormMsg::LayOut() {
  SetBorderStyle(framework::FormBorderStyle::kNone);
  // No title bar shows it, but the desktop names the window by it wherever it lists windows.
  SetCaption(framework::App::Title());
  SetShowInTaskbar(false);
  SetStartUpPosition(framework::StartUpPosition::kManual);
  SetBackColor(kDesignBackColor);
  Move(0, 0, 5220, 3855);

  picture1_.Move(60, 310, 5101, 3465);
  picture1_.SetBorderStyle(0);
  picture1_.SetBackColor(framework::SystemColor(win::COLOR_WINDOW));
  web_browser1_.SetContainer(picture1_);
  // The position is relative to picture1_, which therefore has to be the container first. The box
  // acts as a window onto the page: being 5101 wide, it shows the part from 9690 to 14791 and
  // hides the top 210.
  web_browser1_.Move(-9690, -210, 15090, 3660);

  // image2_ and image3_ stay hidden and merely hold the two looks of the close button; image1_ is
  // the one on view and borrows their pictures.
  image2_.SetPicture(IconResource(u"POPUP_CLOSE_HOVER"));
  image3_.SetPicture(IconResource(u"POPUP_CLOSE"));
  for (framework::Image* hidden : {&image2_, &image3_})
    hidden->SetVisible(false);
  image1_.Move(4830, 30, 270, 270);
  image1_.SetPicture(image3_.Picture());
  image1_.SetMousePointer(framework::kCustomMousePointer);
  image1_.SetMouseIcon(win::LoadCursorW(nullptr, win::MAKEINTRESOURCEW(win::IDC_HAND)));

  lbl_message_.SetBackStyle(framework::BackStyle::kTransparent);
  lbl_message_.Move(75, 75, 4995, kLabelLineHeight);
  lbl_message_.SetCaption(kDesignMessage);

  timer1_.SetInterval(kTimerMs);
  timer1_.SetEnabled(false);
}

void FormMsg::ConnectEvents() {
  Load.Connect([this] { Form_Load(); });
  Unload.Connect([this](int&) { Form_Unload(); });
  Click.Connect([this] { Form_Click(); });
  MouseMove.Connect([this](int, int, double, double) { Form_MouseMove(); });
  // The label covers part of the form and gets the clicks made there, so it shares the form's
  // handler. The close image bypasses that handler and works even when close_only_ is set.
  lbl_message_.Click.Connect([this] { Form_Click(); });
  image1_.Click.Connect([this] { SetCloseActivate(true); });
  image1_.MouseMove.Connect([this] { Image1_MouseMove(); });
  timer1_.Tick.Connect([this] { Timer1_Timer(); });
}

// --- Load and unload -----------------------------------------------------------------------------

void FormMsg::Form_Load() {
  web_browser1_.Navigate(core::MakerFileAddress(maker_server_, kPopupPagePath));
  web_browser1_.SetSilent(true);
  win::BOOL composed = win::FALSE;
  // Both the call's success and the reported state count; if either is missing, the popup draws
  // gradients but does not blend.
  const bool transparency = win::DwmIsCompositionEnabled(&composed) == 0 && composed;
  capability_ = transparency ? PopupCapability::kTransparency : PopupCapability::kGradients;
  win::RECT work{};
  win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0);
  work_bottom_ = static_cast<double>(work.bottom) * kTwipsPerPixel;
  // Starts with its top at the lower edge of the work area, from where SlideTick lifts it into
  // view.
  Move(static_cast<double>(work.right) * kTwipsPerPixel - Width(), work_bottom_);
  SetTopMost(true);
  slot_ = PopupSlots::Shared().Take();
}

void FormMsg::Form_Unload() {
  // Stopped first, so that no further tick moves the form once its slot has been released.
  timer1_.SetEnabled(false);
  PopupSlots::Shared().Release(slot_);
  slot_ = 0;
}

// --- Showing -------------------------------------------------------------------------------------

void FormMsg::DisplayMessage(std::u16string_view message, int display_seconds, bool fade,
                             bool auto_fit, bool square, win::COLORREF back_color, bool tube_fill) {
  std::u16string text(message);
  if (display_seconds > 0) {
    countdown_ = display_seconds * kTicksPerSecond;
  } else {
    // Zero or a negative time means the popup stays until closed. The countdown of 1 is never run
    // down; it just keeps the ticks in their arriving and staying branch. Zero also puts the click
    // hint before the text, while a negative time makes Form_Click ignore clicks.
    sticky_ = true;
    countdown_ = 1;
    close_only_ = display_seconds < 0;
    if (display_seconds == 0)
      text.insert(0, kClickToClose);
  }
  SetScaleMode(framework::ScaleMode::kPixels);
  // A timed popup starts at 100 ticks or more, so a countdown of 1 here can only be one that
  // stays; its label sits higher.
  const double label_top = (countdown_ == 1 ? 5 : 10) * kTwipsPerPixel;
  lbl_message_.Move(5 * kTwipsPerPixel, label_top, (ScaleWidth() - 10) * kTwipsPerPixel,
                    kLabelLineHeight * LineCount(text));
  lbl_message_.SetCaption(text);
  if (slot_ == 1 && auto_fit) {
    const double client_twips = lbl_message_.Top() + lbl_message_.Height() + 15 * kTwipsPerPixel;
    // The difference between Height and the scaled inner height is the window's border, added so
    // that the inner area ends 15 pixels below the label. This needs the pixel scale mode set
    // above.
    Move(Left(), Top(), Width(), client_twips + Height() - ScaleHeight() * kTwipsPerPixel);
  }
  fade_mode_ = fade;
  if (fade_mode_) {
    // In fade mode step_ is the current transparency in percent; in slide mode it is the distance
    // moved per tick. The window is put in its final place and made fully transparent before
    // SetTopMost, which also shows it.
    step_ = 100;
    Move(Left(), std::max(0.0, Target()));
    SetOpacity(100);
    SetTopMost(true);
  } else {
    step_ = slot_ == 1 ? kSlotOneSlideStep : kSlideStep;
  }
  if (tube_fill)
    FillTube(back_color);
  else
    FillDiagonal(back_color);
  // Drawn after the fill, which would otherwise paint over the lines.
  DrawFrame(square, back_color);
  win::ShowWindow(hWnd(), win::SW_SHOWNOACTIVATE);
  timer1_.SetEnabled(true);
}

void FormMsg::SetCloseActivate(bool close) {
  if (close)
    StartClosing();
}

// A popup that stays until it is closed has nothing to animate in between: its timer rests, so
// the program does not wake a hundred times a second while the popup is on the screen.
void FormMsg::RestWhileStaying() {
  if (sticky_ && countdown_ > 0)
    timer1_.SetEnabled(false);
}

void FormMsg::StartClosing() {
  // Zero switches both animations to their closing branch. The timer has to be started again
  // because RestWhileStaying may have stopped it.
  countdown_ = 0;
  timer1_.SetEnabled(true);
}

double FormMsg::Target() const {
  // Slot 1 rests on the bottom of the work area and higher slots stack above it, reckoned with
  // this window's own height: at 3855 twips, slot 2 aims for 7710 above the bottom. The result can
  // be negative on a low screen, so callers limit it to 0.
  return work_bottom_ - Height() * slot_;
}

// --- The animation -------------------------------------------------------------------------------

void FormMsg::Timer1_Timer() {
  if (fade_mode_)
    FadeTick();
  else
    SlideTick();
}

void FormMsg::FadeTick() {
  if (countdown_ > 0) {
    if (step_ > 0) {
      // From 100 down to 0 in steps of 2, the fade-in takes 50 ticks, and the countdown begins
      // after that.
      step_ -= kFadeStep;
      SetOpacity(step_);
    } else if (!sticky_) {
      --countdown_;
    } else {
      RestWhileStaying();
    }
    return;
  }
  // Closing continues from the present transparency, so a click during the fade-in does not make
  // the popup jump. The last step reaches 102, which SetOpacity ignores, and the next tick unloads
  // the form.
  if (step_ <= 100) {
    step_ += kFadeStep;
    SetOpacity(step_);
  } else {
    UnloadForm();
  }
}

void FormMsg::SlideTick() {
  if (countdown_ > 0) {
    // The first test stops the climb at the top of the screen when the slot's target lies above
    // it.
    if (Top() > 0 && Top() > Target()) {
      Move(Left(), Top() - step_);
      return;
    }
    if (!arrived_) {
      // The last step may overshoot the target, so the window is set exactly on it, once, before
      // the waiting begins.
      Move(Left(), std::max(0.0, Target()));
      arrived_ = true;
      SetTopMost(true);
    }
    if (!sticky_)
      --countdown_;
    RestWhileStaying();
    return;
  }
  // The full screen height is used rather than the work area, so the popup also slides past a
  // taskbar at the bottom before it is unloaded.
  const double screen_height =
      static_cast<double>(win::GetSystemMetrics(win::SM_CYSCREEN)) * kTwipsPerPixel;
  if (Top() > screen_height) {
    UnloadForm();
    return;
  }
  // Leaving the topmost group lets the popup slip behind topmost windows on its way down. Clearing
  // arrived_ makes this happen on the first closing tick alone.
  if (arrived_) {
    arrived_ = false;
    SetTopMost(false);
  }
  Move(Left(), Top() + step_);
}

// --- Mouse ---------------------------------------------------------------------------------------

void FormMsg::Form_Click() {
  if (!close_only_)
    StartClosing();
}

void FormMsg::Form_MouseMove() {
  // Mouse moves come in quick succession; comparing first avoids setting the same picture again
  // and again. The pointer reaching the form means it has left the close image.
  if (image1_.Picture() != image3_.Picture())
    image1_.SetPicture(image3_.Picture());
}

void FormMsg::Image1_MouseMove() {
  if (image1_.Picture() != image2_.Picture())
    image1_.SetPicture(image2_.Picture());
}

// --- The window's look ---------------------------------------------------------------------------

void FormMsg::SetTopMost(bool on) {
  win::SetWindowPos(hWnd(), on ? win::HWND_TOPMOST : win::HWND_NOTOPMOST, 0, 0, 0, 0,
                    kTopMostFlags);
}

// Transparency in percent; only a desktop that blends layered windows shows it.
void FormMsg::SetOpacity(int transparency) {
  if (capability_ != PopupCapability::kTransparency)
    return;
  // Turns transparency into the alpha byte: 100 gives 0, 50 gives 128 and 0 gives 255. Values that
  // fall outside a byte are dropped below instead of wrapping round in the cast.
  const double alpha = std::nearbyint((100 - transparency) / 100.0 * 255);
  if (alpha < 0 || alpha > 255)
    return;
  const win::HWND hwnd = hWnd();
  const auto ex_style = win::GetWindowLongPtrW(hwnd, win::GWL_EXSTYLE);
  // The window must have the layered style before SetLayeredWindowAttributes can work on it; the
  // other style bits are kept.
  win::SetWindowLongPtrW(hwnd, win::GWL_EXSTYLE, ex_style | win::WS_EX_LAYERED);
  win::SetLayeredWindowAttributes(hwnd, 0, static_cast<win::BYTE>(alpha), win::LWA_ALPHA);
}

// With plain colours only the background takes the colour and false comes back; otherwise the
// window keeps what is drawn on it for its repaints.
bool FormMsg::KeepsGradients(win::COLORREF color) {
  if (capability_ == PopupCapability::kPlain) {
    SetBackColor(color);
    return false;
  }
  SetAutoRedraw(true);
  return true;
}

win::SIZE FormMsg::InnerPixels() const {
  return {static_cast<int>(ScaleWidth()), static_cast<int>(ScaleHeight())};
}

// White at the top left, right and bottom left corners, the colour at the bottom right.
void FormMsg::FillDiagonal(win::COLORREF color) {
  if (!KeepsGradients(color))
    return;
  const auto [w, h] = InnerPixels();
  const win::TRIVERTEX corners[] = {Vertex(0, 0, kWhite), Vertex(w, 0, kWhite), Vertex(w, h, color),
                                    Vertex(0, h, kWhite)};
  // The two triangles share the edge from the top left to the bottom right corner and together
  // cover the whole rectangle.
  const win::GRADIENT_TRIANGLE triangles[] = {{0, 1, 2}, {0, 2, 3}};
  win::GradientFill(hDC(), corners, 4, triangles, 2, win::GRADIENT_FILL_TRIANGLE);
  Refresh();
}

// The colour at the top and bottom edges, white across the middle.
void FormMsg::FillTube(win::COLORREF color) {
  if (!KeepsGradients(color))
    return;
  const auto [w, h] = InnerPixels();
  const win::TRIVERTEX bands[] = {Vertex(0, 0, color), Vertex(w, h / 2, kWhite),
                                  Vertex(0, h / 2, kWhite), Vertex(w, h, color)};
  // Each pair names an upper left and a lower right vertex. Both bands meet at h / 2, so an odd
  // height leaves no gap: 101 splits into 0 to 50 and 50 to 101.
  const win::GRADIENT_RECT rects[] = {{0, 1}, {2, 3}};
  win::GradientFill(hDC(), bands, 4, rects, 2, win::GRADIENT_FILL_RECT_V);
  Refresh();
}

// An outer line in the button face colour and an inner one in the popup's colour; rounded
// corners also shape the window.
void FormMsg::DrawFrame(bool square, win::COLORREF color) {
  // Plain variables rather than a structured binding: the lambdas below capture them, which
  // clang accepts for bindings only from version 16.
  const win::SIZE inner = InnerPixels();
  const int w = inner.cx;
  const int h = inner.cy;
  const win::HDC dc = hDC();
  const win::COLORREF face = framework::TranslateColor(framework::SystemColor(win::COLOR_BTNFACE));
  const auto outline = [dc](win::COLORREF pen_color, const auto& draw) {
    // Declared before the selection, the pen is destroyed after it. The null brush below leaves
    // the inside unfilled, so the gradient stays visible.
    win::OwnedPen pen(win::CreatePen(win::PS_SOLID, 1, pen_color));
    win::SelectedObject chosen_pen(dc, pen.get());
    win::SelectedObject chosen_brush(dc, win::GetStockObject(win::NULL_BRUSH));
    draw();
  };
  if (square) {
    // LineTo leaves out its end point, so the last two lines start at the corners where the first
    // two stopped short.
    const auto box = [dc](int right, int bottom, int left, int top) {
      win::MoveToEx(dc, right, bottom, nullptr);
      win::LineTo(dc, right, top);
      win::MoveToEx(dc, right, bottom, nullptr);
      win::LineTo(dc, left, bottom);
      win::MoveToEx(dc, right, top, nullptr);
      win::LineTo(dc, left, top);
      win::MoveToEx(dc, left, bottom, nullptr);
      win::LineTo(dc, left, top);
    };
    outline(face, [&] { box(w - 1, h - 1, 0, 0); });
    outline(color, [&] { box(w - 2, h - 2, 1, 1); });
  } else {
    outline(face, [&] { win::RoundRect(dc, 0, 0, w - 1, h - 1, 20, 20); });
    outline(color, [&] { win::RoundRect(dc, 1, 1, w - 2, h - 2, 18, 18); });
    // A successful SetWindowRgn passes the region to the system, so it must not be deleted here
    // and is not put in an owning wrapper.
    win::SetWindowRgn(hWnd(), win::CreateRoundRectRgn(0, 0, w, h, 19, 19), win::TRUE);
  }
  Refresh();
}

}  // namespace app
