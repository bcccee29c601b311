#include "platform/web/speaker_glyph.h"

#include <algorithm>
#include <array>

#include "platform/web/gdi_owned.h"

namespace win::detail::web {

namespace {

constexpr int kDesignSize = 18;
// Larger boxes get the speaker at this size in their middle: a page may make its box any size,
// and a glyph filling billions of pixels would take as long to draw.
constexpr int kLargestSpeaker = 128;
constexpr COLORREF kBodyColor = RGB(64, 64, 64);
constexpr COLORREF kHotColor = RGB(30, 90, 168);
constexpr COLORREF kWaveColor = RGB(96, 96, 96);
constexpr COLORREF kPlayingWaveColor = RGB(30, 120, 220);
constexpr COLORREF kEmptyBoxColor = RGB(192, 192, 192);

// Maps a point of the 18 x 18 design into the box, keeping the design square and centred.
struct Scale {
  RECT box;
  int size;
  POINT operator()(int x, int y) const {
    const long long left = box.left + ((static_cast<long long>(box.right) - box.left) - size) / 2;
    const long long top = box.top + ((static_cast<long long>(box.bottom) - box.top) - size) / 2;
    return {static_cast<LONG>(left + x * size / kDesignSize),
            static_cast<LONG>(top + y * size / kDesignSize)};
  }
};

void DrawWave(HDC dc, const Scale& at, int x, int half_height, COLORREF color) {
  OwnedGdiObject<HPEN> pen(CreatePen(PS_SOLID, std::max(1, at.size / kDesignSize), color));
  const HGDIOBJ old = SelectObject(dc, pen.Get());
  // A bracket-shaped arc: in at the ends, out in the middle.
  const std::array<POINT, 4> points = {at(x, 9 - half_height), at(x + 1, 9 - half_height + 2),
                                       at(x + 1, 9 + half_height - 2), at(x, 9 + half_height)};
  Polyline(dc, points.data(), static_cast<int>(points.size()));
  SelectObject(dc, old);
}

}  // namespace

void DrawSpeaker(HDC dc, const RECT& box, SpeakerLook look) {
  const long long width = static_cast<long long>(box.right) - box.left;
  const long long height = static_cast<long long>(box.bottom) - box.top;
  const int size = static_cast<int>(std::min<long long>({width, height, kLargestSpeaker}));
  if (size < 4)
    return;
  const Scale at{box, size};
  const COLORREF body = look.hot ? kHotColor : kBodyColor;
  OwnedGdiObject<HBRUSH> brush(CreateSolidBrush(body));
  OwnedGdiObject<HPEN> outline(CreatePen(PS_SOLID, 1, body));
  const HGDIOBJ old_brush = SelectObject(dc, brush.Get());
  const HGDIOBJ old_pen = SelectObject(dc, outline.Get());
  // The magnet (a small box) and the cone (a trapezium opening to the right).
  const std::array<POINT, 8> speaker = {at(2, 6),  at(6, 6),  at(10, 2), at(10, 16),
                                        at(6, 12), at(2, 12), at(2, 6),  at(2, 6)};
  Polygon(dc, speaker.data(), 7);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  const COLORREF wave = look.playing ? kPlayingWaveColor : kWaveColor;
  DrawWave(dc, at, 12, 3, wave);
  DrawWave(dc, at, 14, 6, wave);
}

void DrawEmptyPluginBox(HDC dc, const RECT& box) {
  OwnedGdiObject<HBRUSH> brush(CreateSolidBrush(kEmptyBoxColor));
  FrameRect(dc, &box, brush.Get());
}

}  // namespace win::detail::web
