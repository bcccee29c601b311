// A page as the browser control shows it: HTML laid out and drawn by the HTML renderer on the
// layer's GDI and text, its images, its links and its plug-in objects. Nothing of the renderer
// shows in this header.
//
// A page runs no scripts. Clicking a link hands its address to the host (which opens http and
// https addresses in the user's browser); clicking a sound player's speaker hands the host the
// sound's address.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/gdi/gdi.h"

namespace win::detail::web {

class PixelBudget;

// What a page needs of the control that shows it. Calls come from inside the page's own calls
// (building, mouse), never later.
class PageHost {
 public:
  // An image at an http or https address is wanted; the host fetches it and reports back with
  // Page::ImageArrived or Page::ImageFailed. `pixels` is what is left of the page's pixels, which
  // the image's size must fit in, as it is when the image arrives (it may be read on any thread).
  virtual void FetchImage(const std::string& address,
                          std::shared_ptr<const PixelBudget> pixels) = 0;
  // A link (an absolute address, any scheme) was clicked.
  virtual void OpenLink(const std::string& address) = 0;
  // A sound player's speaker was clicked; the address is http or https.
  virtual void PlaySound(const std::string& address) = 0;

 protected:
  ~PageHost() = default;
};

struct PageSource {
  std::string html;     // valid UTF-8, guarded (see html_guard.h)
  std::string address;  // absolute: http(s) or file:
  // The linked style sheets by absolute address; a page of a local file reads its local
  // images itself.
  std::map<std::string, std::string> stylesheets;
};

// What a page's document holds, as counted by Page::Census.
struct PageCensus {
  std::size_t elements = 0;   // the anonymous table parts and ::before and ::after boxes included
  std::size_t text_runs = 0;  // pieces of text and comments (see html_guard.h)
  std::size_t floats = 0;     // floated boxes
  std::size_t stacking_levels = 0;  // distinct z-indexes of positioned boxes
  // Floats whose line is laid out by a box the renderer made itself: an anonymous table cell
  // or a ::before or ::after box.
  std::size_t floats_in_anonymous_boxes = 0;
};

class Page {
 public:
  Page(PageSource source, PageHost& host);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // Lays the page out for a viewport of that size; does nothing when the size and the page's
  // images are as at the last layout.
  void Layout(int width, int height);
  // The size of the laid-out page (at least the viewport's).
  SIZE ContentSize() const;
  // False when the page asks for no scroll bars (body scroll="no", or overflow: hidden on the
  // root or the body).
  bool WantsScrollBars() const;
  // Draws the part of the page under `clip` (client coordinates) with the page scrolled by
  // `scroll`; the DC's viewport origin must be the client's top left corner.
  void Draw(HDC dc, const RECT& clip, POINT scroll);

  // Mouse input in client coordinates; each returns true when the page must be drawn again.
  bool MouseMove(POINT client, POINT scroll);
  bool MouseLeave();
  bool MouseDown(POINT client, POINT scroll);
  bool MouseUp(POINT client, POINT scroll);
  // True when the pointer over the page should be a hand (a link or a speaker).
  bool WantsHandCursor() const;

  void ImageArrived(const std::string& address, std::span<const std::uint8_t> bytes);
  void ImageFailed(const std::string& address);
  // Speakers are drawn playing while their sound is fetched or played.
  void SetSoundActive(bool active);

  const std::string& Address() const;
  // True when building, laying out or styling the page again for the mouse (:hover, :active)
  // took so long (or would have had the renderer keep so much of the page's style), or its tables
  // would have been so large or its layout so costly (many floats, stacking levels, table parts
  // without their table), that the page is shown without its style sheets or in plain blocks and
  // lines (no floats, positioning, tables or inline blocks) or, failing that, empty.
  bool Simplified() const;
  // What the page's current document holds (the simplified one when the page is simplified).
  PageCensus Census() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace win::detail::web
