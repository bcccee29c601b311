/*
 * Checks the life of GDI objects and the state of device contexts. The first tests follow objects
 * through SelectObject, SaveDC and DeleteObject: an object held by a DC or by one of its saved
 * states refuses deletion until it is let go. Others cover attributes, object descriptions, stale
 * handles and stock objects. The last two tests draw through a surface DC, which maps logical
 * points by its origin and clips to a visible region given in surface coordinates; such a DC ends
 * with DestroySurfaceDC, not DeleteDC.
 */
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/surface_dc.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace win::testing_gdi {
namespace {

using ObjectsTest = MemoryDcTest;

TEST_F(ObjectsTest, SelectObjectReturnsThePreviousObject) {
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ first = SelectObject(dc_, red);
  // The DC starts with the stock white brush and black pen, so those come back from the first
  // selections.
  EXPECT_EQ(first, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc_, first), red);
  HPEN pen = CreatePen(PS_DASH, 1, kBlue);
  EXPECT_EQ(SelectObject(dc_, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), pen);
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(red));
}

TEST_F(ObjectsTest, ASelectedObjectIsNotDeletedUntilDeselected) {
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(dc_, red);
  // Deletion is refused, not put off: the brush stays valid and needs another DeleteObject once it
  // is out of the DC.
  EXPECT_FALSE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), OBJ_BRUSH);
  SelectObject(dc_, old);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), 0u);
}

TEST_F(ObjectsTest, ObjectsHeldBySavedStatesStayAlive) {
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(dc_, red);
  int level = SaveDC(dc_);
  SelectObject(dc_, old);
  EXPECT_FALSE(DeleteObject(red));  // still held by the saved state
  ASSERT_TRUE(RestoreDC(dc_, level));
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), red);
  // Restoring made the red brush current again, so it has to be deselected a second time before it
  // can be deleted.
  SelectObject(dc_, old);
  EXPECT_TRUE(DeleteObject(red));
}

TEST_F(ObjectsTest, ABitmapSelectsIntoOneMemoryDcOnly) {
  HDC other = CreateCompatibleDC(dc_);
  // The fixture keeps bitmap_ selected in dc_, so the second DC turns it down with null, and
  // deleting it fails as well.
  EXPECT_EQ(SelectObject(other, bitmap_), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap_));
  DeleteDC(other);
}

TEST_F(ObjectsTest, EveryMemoryDcCanTakeBackTheDefaultBitmap) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap_a = CreateCompatibleBitmap(dc_, 2, 2);
  HBITMAP bitmap_b = CreateCompatibleBitmap(dc_, 2, 2);
  // Both DCs start with the same 1x1 monochrome bitmap, which is exempt from the rule that a
  // bitmap sits in one DC at a time. Otherwise b could not take it back and bitmap_b would stay
  // selected and undeletable.
  HGDIOBJ default_a = SelectObject(a, bitmap_a);
  HGDIOBJ default_b = SelectObject(b, bitmap_b);
  EXPECT_EQ(default_a, default_b);
  EXPECT_EQ(SelectObject(a, default_a), bitmap_a);
  EXPECT_EQ(SelectObject(b, default_b), bitmap_b);  // while a holds the default bitmap too
  EXPECT_TRUE(DeleteObject(bitmap_a));
  EXPECT_TRUE(DeleteObject(bitmap_b));
  DeleteDC(a);
  DeleteDC(b);
}

TEST_F(ObjectsTest, SaveAndRestoreAttributes) {
  SetTextColor(dc_, kRed);
  SetBkMode(dc_, TRANSPARENT);
  int first = SaveDC(dc_);
  SetTextColor(dc_, kBlue);
  SetViewportOrgEx(dc_, 5, 6, nullptr);
  int second = SaveDC(dc_);
  EXPECT_EQ(second, first + 1);
  SetTextColor(dc_, kGreen);
  IntersectClipRect(dc_, 0, 0, 1, 1);
  // A negative level counts back from the newest state, so -1 pops second; a positive level names
  // a state by the number SaveDC returned.
  ASSERT_TRUE(RestoreDC(dc_, -1));
  RECT box{};
  EXPECT_EQ(GetClipBox(dc_, &box), SIMPLEREGION);  // the clip region went with the state
  // GetClipBox answers in logical units: with the origin at (5, 6), device (0, 0) is logical (-5,
  // -6).
  EXPECT_EQ(box, (RECT{-5, -6, kWidth - 5, kHeight - 6}));
  EXPECT_EQ(GetTextColor(dc_), kBlue);
  ASSERT_TRUE(RestoreDC(dc_, first));
  EXPECT_EQ(GetTextColor(dc_), kRed);
  EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);
  POINT origin{};
  GetViewportOrgEx(dc_, &origin);
  EXPECT_EQ(origin, (POINT{0, 0}));
  EXPECT_FALSE(RestoreDC(dc_, first));  // already popped
  EXPECT_FALSE(RestoreDC(dc_, 0));
}

TEST_F(ObjectsTest, AttributesRejectBadValues) {
  EXPECT_EQ(SetBkMode(dc_, 3), OPAQUE);  // accepted, draws transparently
  EXPECT_EQ(SetBkMode(dc_, 7), 0);
  EXPECT_EQ(SetROP2(dc_, 0), 0);
  // The setters return the previous value, so R2_COPYPEN here shows that the rejected 0 changed
  // nothing.
  EXPECT_EQ(SetROP2(dc_, R2_XORPEN), R2_COPYPEN);
}

TEST_F(ObjectsTest, GetObjectDescribesObjects) {
  BITMAP bm;
  // GetObject returns the number of bytes written; with a null buffer, as at the end of this test,
  // it returns the size needed.
  ASSERT_EQ(GetObjectW(bitmap_, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, kWidth);
  EXPECT_EQ(bm.bmHeight, kHeight);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  LOGPEN pen;
  HPEN handle = CreatePen(PS_DOT, 3, kRed);
  ASSERT_EQ(GetObjectW(handle, sizeof(pen), &pen), static_cast<int>(sizeof(pen)));
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(pen.lopnWidth.x, 3);
  EXPECT_EQ(pen.lopnColor, kRed);
  DeleteObject(handle);
  HPEN thin = CreatePen(PS_SOLID, 0, kRed);
  ASSERT_EQ(GetObjectW(thin, sizeof(pen), &pen), static_cast<int>(sizeof(pen)));
  EXPECT_EQ(pen.lopnWidth.x, 0);  // kept as given; it draws one pixel wide
  DeleteObject(thin);
  LOGFONTW font{};
  font.lfHeight = -13;
  font.lfWeight = FW_BOLD;
  // Seven units: the six letters and the terminating zero.
  std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
  HFONT f = CreateFontIndirectW(&font);
  LOGFONTW back{};
  ASSERT_EQ(GetObjectW(f, sizeof(back), &back), static_cast<int>(sizeof(back)));
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"Tahoma");
  LOGFONTA narrow{};
  // The A call describes the same font, with the face name converted to char.
  ASSERT_EQ(GetObjectA(f, sizeof(narrow), &narrow), static_cast<int>(sizeof(narrow)));
  EXPECT_STREQ(narrow.lfFaceName, "Tahoma");
  EXPECT_EQ(GetObjectW(f, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
  DeleteObject(f);
}

TEST_F(ObjectsTest, CompatibleBitmapsFollowTheDc) {
  struct Case {
    const char* name;
    HDC dc;
    WORD bits;
  };
  HDC fresh = CreateCompatibleDC(nullptr);  // holds the 1x1 monochrome bitmap
  const Case cases[] = {
      {"screen", nullptr, 32},
      {"memory DC with a colour bitmap", dc_, 32},
      {"fresh memory DC", fresh, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP bitmap = CreateCompatibleBitmap(c.dc, 3, 2);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectW(bitmap, sizeof(bm), &bm));
    EXPECT_EQ(bm.bmBitsPixel, c.bits);
    EXPECT_EQ(bm.bmWidth, 3);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(GetDeviceCaps(fresh, BITSPIXEL), 1);
  EXPECT_EQ(GetDeviceCaps(dc_, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc_, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(dc_, PLANES), 1);
  EXPECT_EQ(GetNearestColor(dc_, RGB(1, 2, 3)), RGB(1, 2, 3));
  // A monochrome DC has only black and white, and (200, 200, 200) is nearer to white.
  EXPECT_EQ(GetNearestColor(fresh, RGB(200, 200, 200)), kWhite);
  DeleteDC(fresh);
}

TEST_F(ObjectsTest, StaleHandlesFailWithoutCrashing) {
  HBRUSH brush = CreateSolidBrush(kRed);
  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  // The handle values are kept after their objects are gone. Calls that get them must answer with
  // their own failure value, such as FALSE, null, 0, ERROR or CLR_INVALID.
  DeleteObject(brush);
  DeleteObject(rgn);
  DeleteDC(dc);
  RECT r{0, 0, 4, 4};
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(FillRect(dc_, &r, brush));
  EXPECT_EQ(SelectObject(dc_, brush), nullptr);
  EXPECT_EQ(GetObjectW(brush, 0, nullptr), 0);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(SetPixel(dc, 0, 0, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetTextColor(dc, kRed), CLR_INVALID);
  EXPECT_EQ(SaveDC(dc), 0);
  EXPECT_EQ(CombineRgn(rgn, rgn, nullptr, RGN_COPY), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));
  EXPECT_EQ(detail::RegionOfHandle(rgn), nullptr);
  // The stock brush is valid, so the dead DC alone makes this call fail.
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), FALSE);
  // dc_ is alive, so a fill that went ahead with the dead brush would show up here.
  EXPECT_EQ(Count(kRed), 0);
}

TEST_F(ObjectsTest, StockObjectsSurviveDeleteAndReset) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success but does nothing.
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  // A reset must not renumber the stock objects: the handle fetched before it still has to match.
  detail::RunResetHooks();
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST_F(ObjectsTest, SysColourBrushValueAndDcBrush) {
  SetDCBrushColor(dc_, kGreen);
  RECT r{0, 0, 2, 2};
  // DC_BRUSH has no colour of its own; the fill takes the one set by SetDCBrushColor.
  FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  EXPECT_EQ(Pixel(0, 0), kGreen);
  EXPECT_FALSE(FillRect(dc_, &r, nullptr));
}

TEST(SurfaceDcTest, DrawsAtItsOriginClippedToVisible) {
  // There is no fixture here, so the test runs the reset hooks itself.
  detail::RunResetHooks();
  auto surface = std::make_shared<detail::Surface>(40, 30, 0);
  detail::Region visible(RECT{10, 10, 30, 20});
  // An arbitrary value: the DC only has to hand it back through WindowFromDC.
  HWND window = reinterpret_cast<HWND>(0x1234);
  HDC dc = detail::CreateSurfaceDC(surface, {10, 10}, visible, window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), window);
  HBRUSH red = CreateSolidBrush(kRed);
  // On the surface this is (-90, -90) to (110, 110); the visible region cuts it down to x = 10 to
  // 29 and y = 10 to 19.
  RECT all{-100, -100, 100, 100};
  FillRect(dc, &all, red);
  EXPECT_EQ(detail::ColorFromPixel(surface->At(10, 10)), kRed);
  EXPECT_EQ(detail::ColorFromPixel(surface->At(29, 19)), kRed);
  EXPECT_EQ(surface->At(9, 10), 0u);
  EXPECT_EQ(surface->At(30, 19), 0u);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 20, 10}));

  // The DC gets a new origin and visible region while the surface keeps its pixels, so (10, 10) is
  // still red after the blue fill.
  detail::SetSurfaceDCArea(dc, {0, 0}, detail::Region(RECT{0, 0, 5, 5}));
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(dc, &all, blue);
  EXPECT_EQ(detail::ColorFromPixel(surface->At(4, 4)), kBlue);
  EXPECT_EQ(detail::ColorFromPixel(surface->At(10, 10)), kRed);

  EXPECT_FALSE(DeleteDC(dc));  // window DCs are released, not deleted
  EXPECT_TRUE(detail::DestroySurfaceDC(dc));
  EXPECT_FALSE(detail::DestroySurfaceDC(dc));
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(DcInternalTest, EffectiveClipAndSelectedFont) {
  detail::RunResetHooks();
  auto surface = std::make_shared<detail::Surface>(40, 30, 0);
  HDC dc = detail::CreateSurfaceDC(surface, {5, 5}, detail::Region(RECT{0, 0, 40, 30}), nullptr);
  IntersectClipRect(dc, 0, 0, 10, 10);
  auto context = detail::GetDeviceContext(dc);
  ASSERT_NE(context, nullptr);
  // The logical box (0, 0)-(10, 10) moves by the origin (5, 5) into surface coordinates; the
  // visible region is the whole surface and takes nothing away.
  EXPECT_EQ(detail::EffectiveClip(*context).Box(), (RECT{5, 5, 15, 15}));
  EXPECT_EQ(detail::SelectedFont(*context).lfWeight, FW_BOLD);  // the system font
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // The context fetched above follows later selections, so it is not fetched again.
  EXPECT_EQ(detail::SelectedFont(*context).lfHeight, -11);
  detail::DestroySurfaceDC(dc);
}

}  // namespace
}  // namespace win::testing_gdi
