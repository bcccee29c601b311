#include "platform/web/picture_header.h"

#include <algorithm>
#include <array>

namespace win::detail::web {

namespace {

using Kind = PictureHeader::Kind;

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 4> kPngHeaderChunk = {'I', 'H', 'D', 'R'};
constexpr std::array<std::uint8_t, 6> kGif87 = {'G', 'I', 'F', '8', '7', 'a'};
constexpr std::array<std::uint8_t, 6> kGif89 = {'G', 'I', 'F', '8', '9', 'a'};
constexpr std::array<std::uint8_t, 3> kJpegStart = {0xFF, 0xD8, 0xFF};

// Whether the bytes begin with `magic`, or are the beginning of it.
bool Agrees(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
  const std::size_t length = std::min(bytes.size(), magic.size());
  return std::equal(magic.begin(), magic.begin() + static_cast<std::ptrdiff_t>(length),
                    bytes.begin());
}

unsigned BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (unsigned{bytes[at]} << 8) | bytes[at + 1];
}

unsigned long BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (static_cast<unsigned long>(BigEndian16(bytes, at)) << 16) | BigEndian16(bytes, at + 2);
}

PictureHeader Size(long long width, long long height) {
  return {Kind::kSize, width, height};
}

// The signature, then the first chunk, which must be the image header: its length, "IHDR", the
// width and the height.
PictureHeader ReadPng(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 16 &&
      !std::equal(kPngHeaderChunk.begin(), kPngHeaderChunk.end(), bytes.begin() + 12))
    return {Kind::kNoPicture};
  if (bytes.size() < 24)
    return {};
  return Size(BigEndian32(bytes, 16), BigEndian32(bytes, 20));
}

// The signature, then the logical screen's width and height (little-endian).
PictureHeader ReadGif(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 10)
    return {};
  return Size(bytes[6] | (bytes[7] << 8), bytes[8] | (bytes[9] << 8));
}

bool IsFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

// The segments after the start of the image, each a marker (0xFF and a code, after any number of
// 0xFF fill bytes) and, but for the markers that stand alone, a length that counts itself and
// what follows; bytes between segments are passed over up to the next 0xFF, as the decoder does.
// The frame header gives the height, then the width; a scan or the end before it makes no picture.
PictureHeader PictureHeaderReader::ReadJpeg(std::span<const std::uint8_t> bytes) {
  while (true) {
    std::size_t at = jpeg_marker_;
    while (at < bytes.size() && bytes[at] != 0xFF)
      ++at;
    while (at + 1 < bytes.size() && bytes[at + 1] == 0xFF)
      ++at;
    jpeg_marker_ = at;
    if (at + 1 >= bytes.size())
      return {};
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xDA || marker == 0xD9)
      return {Kind::kNoPicture};
    const bool alone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x00;
    if (alone) {
      jpeg_marker_ = at + 2;
      continue;
    }
    if (at + 4 > bytes.size())
      return {};
    if (IsFrameHeader(marker)) {
      if (at + 9 > bytes.size())
        return {};
      return Size(BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5));
    }
    jpeg_marker_ = at + 2 + BigEndian16(bytes, at + 2);
  }
}

PictureHeader PictureHeaderReader::Read(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= kPngSignature.size() && Agrees(bytes, kPngSignature))
    return ReadPng(bytes);
  if (bytes.size() >= kGif87.size() && (Agrees(bytes, kGif87) || Agrees(bytes, kGif89)))
    return ReadGif(bytes);
  if (bytes.size() >= kJpegStart.size() && Agrees(bytes, kJpegStart))
    return ReadJpeg(bytes);
  const bool may_become_one = Agrees(bytes, kPngSignature) || Agrees(bytes, kGif87) ||
                              Agrees(bytes, kGif89) || Agrees(bytes, kJpegStart);
  return {may_become_one ? Kind::kIncomplete : Kind::kNoPicture};
}

bool PictureDownloadCheck::operator()(std::string_view bytes) {
  if (size_passed_)
    return true;
  const PictureHeader header =
      reader_.Read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  switch (header.kind) {
    case Kind::kIncomplete:
      return true;
    case Kind::kNoPicture:
      return false;
    case Kind::kSize:
      break;
  }
  if (!ImageSizeAllowed(header.width, header.height) ||
      static_cast<unsigned long long>(header.width * header.height) > pixels_->Left())
    return false;
  size_passed_ = true;
  return true;
}

}  // namespace win::detail::web
