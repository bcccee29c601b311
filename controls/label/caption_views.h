// The label's caption is kept as raw bytes (UTF-16LE units, low byte first) so that it can be
// read and written as text, as hexadecimal bytes and as a list of unit values. An odd length
// can only come from the hexadecimal view; the last lone byte is then not part of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace label {

using CaptionBytes = std::vector<std::uint8_t>;

// The bytes as text (a lone last byte is dropped) and the text as bytes, unchanged.
std::u16string CaptionText(const CaptionBytes& bytes);
CaptionBytes CaptionFromText(std::u16string_view text);

// Two upper-case hexadecimal digits per byte in stored order; empty below two bytes.
std::u16string CaptionHex(const CaptionBytes& bytes);
// One byte per pair of characters (a trailing odd character is ignored); characters other than
// 0-9 and A-F (after upper-casing, by the low byte of the unit) count as 0. Fewer than two
// characters give no bytes.
CaptionBytes CaptionFromHex(std::u16string_view hex);

// The decimal value of every unit joined by ","; empty for an empty or odd-length caption.
std::u16string CodePoints(const CaptionBytes& bytes);
// Reads a ","-separated list of numbers (read leniently, rounded half to even) whose low 16 bits
// become the units; an empty list gives no bytes. A number outside the 32-bit range raises
// Overflow (6): `bytes` then already has its new length, with the units before the failing one
// set and the rest 0.
void SetCodePoints(std::u16string_view list, CaptionBytes& bytes);

}  // namespace label
