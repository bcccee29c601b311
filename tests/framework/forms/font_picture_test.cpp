/*
 * Checks fonts and pictures as shared objects that own system handles, and their storage as files
 * and property bags. Fonts notify their holders of changes, and the tests follow those notices and
 * the lifetime of old handles. Picture tests build small bitmap and icon files in memory, load
 * them, and inspect size, type and rendered pixels; damaged variants come from overwriting single
 * header fields. The helpers write fields at fixed byte offsets, so their layout and the offsets
 * in the tests must stay in step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/property_bag_objects.h"
#include "framework/std_font.h"
#include "framework/std_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/window/paint.h"

namespace framework {
namespace {

using ::testing::ElementsAre;

class FontPictureTest : public win::testing::LayerTest {};

// Pairs one setter call with the property name that holders must be told. Every value differs from
// the default font's, or no notice would come.
struct FontChangeCase {
  const char* expected;
  std::function<void(StdFont&)> change;
};

TEST_F(FontPictureTest, EveryPropertyChangeNotifiesEveryHolderWithItsName) {
  const FontChangeCase cases[] = {
      {"Name", [](StdFont& f) { f.SetName(u"Tahoma"); }},
      {"Size", [](StdFont& f) { f.SetSize(7.5); }},
      {"Bold", [](StdFont& f) { f.SetBold(true); }},
      {"Weight", [](StdFont& f) { f.SetWeight(600); }},
      {"Italic", [](StdFont& f) { f.SetItalic(true); }},
      {"Underline", [](StdFont& f) { f.SetUnderline(true); }},
      {"Strikethrough", [](StdFont& f) { f.SetStrikethrough(true); }},
      {"Charset", [](StdFont& f) { f.SetCharset(134); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // A new font for each case keeps an earlier change from turning a later one into no change.
    auto font = StdFont::Create();
    std::vector<std::string> first, second;
    // Property names are plain ASCII, so copying them character by character into a narrow string
    // loses nothing.
    FontHolder a([&](const std::u16string& p) { first.emplace_back(p.begin(), p.end()); });
    FontHolder b([&](const std::u16string& p) { second.emplace_back(p.begin(), p.end()); });
    a.Set(font);
    b.Set(font);
    // Drops whatever taking the font may have reported, so only notices from the change itself are
    // counted.
    first.clear();
    second.clear();
    c.change(*font);
    EXPECT_THAT(first, ElementsAre(c.expected));
    EXPECT_THAT(second, ElementsAre(c.expected));
    c.change(*font);  // setting the same value again is no change
    EXPECT_EQ(first.size(), 1u);
  }
}

TEST_F(FontPictureTest, SizesKeepFractionsAndBadValuesAreRefused) {
  auto font = StdFont::Create(u"Tahoma", 8.25);
  EXPECT_EQ(font->Size(), 8.25);
  font->SetSize(7.123456);
  // Sizes are kept to four decimals, so 7.123456 becomes 7.1235. In pixels that is 7.1235 * 96 /
  // 72 = 9.498, which rounds to 9.
  EXPECT_EQ(font->Size(), 7.1235);
  EXPECT_EQ(font->ToLogFont().lfHeight, -9);
  font->SetSize(12);
  EXPECT_EQ(font->ToLogFont().lfHeight, -16);
  EXPECT_THROW(font->SetSize(0), RuntimeError);
  // A size whose height in pixels a font description cannot hold is refused, not converted.
  font->SetSize(1.5e9);
  // 1.5e9 points are 2e9 pixels, which still fits a signed 32-bit height. 1e10 points would need
  // about 1.33e10, so the call is refused and the size before it stays.
  EXPECT_EQ(font->ToLogFont().lfHeight, -2000000000);
  EXPECT_THROW(font->SetSize(1e10), RuntimeError);
  EXPECT_EQ(font->Size(), 1.5e9);
  // A character set is stored in one byte, so 256 is the first value too large.
  EXPECT_THROW(font->SetCharset(256), RuntimeError);
  font->SetWeight(700);
  EXPECT_TRUE(font->Bold());
  EXPECT_TRUE(font->Clone()->SameAs(*font));
  // A clone is equal in value but is another object, so changing one must not affect the other.
  EXPECT_NE(font->Clone(), font);
}

TEST_F(FontPictureTest, AHandleGivenOutStaysValidUntilItsHoldersLetGo) {
  auto font = StdFont::Create(u"Tahoma", 9);
  win::HFONT seenDuringChange = nullptr;
  bool oldAliveDuringChange = false;
  // The callback needs the holder it belongs to, which does not exist yet when the callback is
  // written. The pointer must be set before the holder gets a font, as notices may start from then
  // on.
  FontHolder* self = nullptr;
  FontHolder holder([&](const std::u16string&) {
    // Asking for the handle inside the notice must already give the new font, not the one being
    // replaced.
    seenDuringChange = self->Handle();
    oldAliveDuringChange = true;
  });
  self = &holder;
  holder.Set(font);
  const win::HFONT first = holder.Handle();
  ASSERT_EQ(win::GetObjectType(first), win::OBJ_FONT);
  // A window that still uses the old handle: it stays valid through the change notice.
  FontHolder check([&](const std::u16string&) {
    // The result is combined with the earlier value, so a handle found dead in any notice stays
    // recorded as a failure.
    oldAliveDuringChange = oldAliveDuringChange && win::GetObjectType(first) == win::OBJ_FONT;
  });
  check.Set(font);
  font->SetBold(true);
  EXPECT_TRUE(oldAliveDuringChange);
  EXPECT_NE(seenDuringChange, first);
  // GetObjectType gives 0 for a handle that is no longer a valid object, which shows that the old
  // font was deleted and not leaked.
  EXPECT_EQ(win::GetObjectType(first), 0u);  // released once every holder moved on
  win::LOGFONTW description{};
  win::GetObjectW(holder.Handle(), sizeof(description), &description);
  EXPECT_EQ(description.lfWeight, 700);

  // A shared handle keeps its font alive by itself, even after the font object has moved on to a
  // new one.
  const auto kept = font->SharedHandle();
  font->SetItalic(true);
  EXPECT_EQ(win::GetObjectType(kept->Get()), win::OBJ_FONT);
}

// A bottom-up 24-bit .bmp of `width` x `height` filled with one colour, with a different pixel
// at the top left.
Bytes BitmapFile(int width, int height, win::COLORREF fill, win::COLORREF corner) {
  // Rows are padded to a multiple of 4 bytes. A width of 3 has 72 bits, and (72 + 31) / 32 * 4
  // gives 12 bytes, 3 of them padding.
  const int stride = ((width * 24 + 31) / 32) * 4;
  // The headers take 14 + 40 = 54 bytes. Starting from zeros leaves the fields not set below at 0,
  // which includes the one for no compression.
  Bytes out(54 + static_cast<std::size_t>(stride) * height, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    // Writes the lowest byte first, as the file format needs, whatever the byte order of the
    // machine.
    for (int i = 0; i < 4; ++i)
      out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows are stored from the bottom up, so the last stored row is the top one and its first
      // pixel is the corner.
      const win::COLORREF c = (x == 0 && y == height - 1) ? corner : fill;
      std::uint8_t* p = &out[54 + static_cast<std::size_t>(y) * stride + x * 3];
      // The file stores blue first, then green, then red.
      p[0] = win::GetBValue(c);
      p[1] = win::GetGValue(c);
      p[2] = win::GetRValue(c);
    }
  return out;
}

// Draws the picture at the origin of a 64 by 64 bitmap in memory and reads one pixel back, so x
// and y must be below 64.
win::COLORREF PixelOf(const StdPicture& picture, int x, int y) {
  const win::HDC screen = win::GetDC(nullptr);
  const win::HDC dc = win::CreateCompatibleDC(screen);
  const win::HBITMAP target = win::CreateCompatibleBitmap(screen, 64, 64);
  const win::HGDIOBJ previous = win::SelectObject(dc, target);
  picture.Render(dc, 0, 0);
  const win::COLORREF pixel = win::GetPixel(dc, x, y);
  // The bitmap must be out of the device context before it is deleted, and the context goes before
  // the screen's is given back.
  win::SelectObject(dc, previous);
  win::DeleteObject(target);
  win::DeleteDC(dc);
  win::ReleaseDC(nullptr, screen);
  return pixel;
}

TEST_F(FontPictureTest, LoadPictureReadsBitmapsWithTheirSizeInHimetric) {
  const Bytes file = BitmapFile(48, 24, win::RGB(0, 0, 255), win::RGB(255, 0, 0));
  auto picture = LoadPicture(file);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Type(), PictureType::kBitmap);
  // Himetric counts 2540 units per inch: 48 pixels are half an inch, so 1270, and 24 pixels give
  // 635.
  EXPECT_EQ(picture->Width(), 1270);  // 48 pixels at 96 per inch
  EXPECT_EQ(picture->Height(), 635);
  EXPECT_EQ(PixelOf(*picture, 0, 0), win::RGB(255, 0, 0));  // rows were bottom-up
  EXPECT_EQ(PixelOf(*picture, 10, 10), win::RGB(0, 0, 255));
  EXPECT_EQ(picture->SaveToBytes(), file);
  // No data means no picture, given as null, while damaged data raises an error.
  EXPECT_EQ(LoadPicture({}), nullptr);
}

TEST_F(FontPictureTest, PicturesOwnTheirHandles) {
  win::HBITMAP bitmap = win::CreateBitmap(4, 4, 1, 32, nullptr);
  std::uint32_t handle = 0;
  {
    // The picture takes over the bitmap, so the test must not delete it. It is gone once the last
    // reference is dropped at the end of this block.
    auto picture = StdPicture::FromBitmap(bitmap);
    handle = picture->Handle();
    // The handle is reported as 32 bits, so the pointer value is cut to the same width for the
    // comparison.
    EXPECT_EQ(handle, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(bitmap)));
    EXPECT_EQ(win::GetObjectType(bitmap), win::OBJ_BITMAP);
  }
  EXPECT_EQ(win::GetObjectType(bitmap), 0u);
  EXPECT_THROW(StdPicture::FromBitmap(nullptr), RuntimeError);
}

// The .ico file of a square icon made from handles.
Bytes IconFile(int size) {
  win::ICONINFO info{};
  info.hbmColor = win::CreateBitmap(size, size, 1, 32, nullptr);
  info.hbmMask = win::CreateBitmap(size, size, 1, 1, nullptr);
  auto icon = StdPicture::FromIcon(win::CreateIconIndirect(&info));
  // Creating the icon copies both bitmaps, so the originals still belong to this function and are
  // deleted here. The icon itself passes to the picture.
  win::DeleteObject(info.hbmColor);
  win::DeleteObject(info.hbmMask);
  return icon->SaveToBytes();
}

TEST_F(FontPictureTest, IconsRoundTripThroughTheirFileForm) {
  // An icon made from handles is saved as an .ico and loads back as an icon of the same size.
  const Bytes file = IconFile(16);
  auto loaded = LoadPicture(file);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Type(), PictureType::kIcon);
  EXPECT_EQ(loaded->PixelWidth(), 16);
  EXPECT_EQ(loaded->PixelHeight(), 16);
}

void Put32(Bytes& data, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Takes the file by value, so each case damages its own copy and the base file stays intact for
// the next.
Bytes WithField(Bytes data, std::size_t at, std::uint32_t value) {
  Put32(data, at, value);
  return data;
}

TEST_F(FontPictureTest, DamagedPictureFilesRaiseInvalidPicture) {
  const Bytes bitmap = BitmapFile(8, 8, 0, 0);
  Bytes truncated = bitmap;
  // 60 bytes keep the whole 54-byte header but only 6 of the 8 * 24 = 192 bytes of pixels.
  truncated.resize(60);
  const Bytes icon = IconFile(4);
  // In the bitmap, offset 10 is the start of the pixels, 18 the width, 22 the height and 30 the
  // compression. In the icon, a 6-byte header and one 16-byte entry come first, with the image
  // offset 12 bytes into the entry, so the image header starts at 22 and its height is 8 bytes
  // further.
  const struct {
    const char* what;
    Bytes data;
  } cases[] = {
      {"truncated", truncated},
      {"compressed", WithField(bitmap, 30, 1)},
      {"a GIF", Bytes{'G', 'I', 'F', '8', '9', 'a'}},
      {"an icon file without images", Bytes{0, 0, 1, 0, 0, 0}},
      // Sizes whose negation or product would overflow.
      {"height INT_MIN", WithField(bitmap, 22, 0x80000000u)},
      {"width INT_MIN", WithField(bitmap, 18, 0x80000000u)},
      {"top-down beyond the largest side", WithField(bitmap, 22, 0xFFFF0000u)},
      {"pixels past the end", WithField(bitmap, 10, 0xFFFFFFF0u)},
      {"icon image offset that wraps", WithField(icon, 6 + 12, 0xFFFFFFFCu)},
      {"icon header size that wraps", WithField(icon, 22, 0xFFFFFFF0u)},
      {"icon height INT_MIN", WithField(icon, 22 + 8, 0x80000000u)},
  };
  for (const auto& c : cases) {
    try {
      LoadPicture(c.data);
      ADD_FAILURE() << "accepted " << c.what;
    } catch (const RuntimeError& error) {
      // The kind of damage must not show in the error number: callers get the same one for each
      // bad file.
      EXPECT_EQ(error.Number(), kErrInvalidPicture) << c.what;
    }
  }
}

TEST_F(FontPictureTest, TopDownBitmapsAreTurnedOver) {
  Bytes file = BitmapFile(3, 2, win::RGB(0, 0, 255), win::RGB(255, 0, 0));
  // A negative height means the first stored row is the top one. The corner pixel is in the last
  // stored row, so it now shows at y 1, and the reported height is still 2.
  Put32(file, 22, static_cast<std::uint32_t>(-2));  // the same rows, read top row first
  auto picture = LoadPicture(file);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->PixelHeight(), 2);
  EXPECT_EQ(PixelOf(*picture, 0, 1), win::RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(*picture, 0, 0), win::RGB(0, 0, 255));
}

TEST_F(FontPictureTest, FontsAndPicturesInPropertyBags) {
  PropertyBag bag;
  auto font = StdFont::Create(u"Tahoma", 7.5);
  font->SetCharset(134);
  font->SetUnderline(true);
  WriteFontProperty(bag, u"Font", font);
  // The different case of the name shows that entries are found without regard to case.
  auto read = ReadFontProperty(bag, u"FONT", nullptr);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->SameAs(*font));
  EXPECT_NE(read, font);

  // Equal to its default: not written, and a read gives a copy of the default.
  PropertyBag empty;
  // The default is a clone, so leaving the entry out must depend on equal values and not on being
  // the same object.
  WriteFontProperty(empty, u"Font", font, font->Clone());
  EXPECT_FALSE(empty.Contains(u"Font"));
  EXPECT_TRUE(ReadFontProperty(empty, u"Font", font)->SameAs(*font));

  auto picture = LoadPicture(BitmapFile(2, 2, win::RGB(1, 2, 3), win::RGB(1, 2, 3)));
  WritePictureProperty(bag, u"Picture", picture);
  // Sending the bag through its byte form shows that the picture is stored as data and not as a
  // handle, which would mean nothing after loading.
  auto back = ReadPictureProperty(PropertyBag::Deserialize(bag.Serialize()), u"picture", nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->PixelWidth(), 2);
  WritePictureProperty(bag, u"Picture", nullptr);  // none, as the default: the entry goes
  EXPECT_FALSE(bag.Contains(u"Picture"));
}

}  // namespace
}  // namespace framework
