// Pages for the browser's tests and benchmarks.
#pragma once

#include <string>

namespace web_test {

// `piece` written `times` times over.
std::string Repeat(const std::string& piece, int times);

// An ordinary page of about 20 KB, as sites were made: a layout table with a menu of links and
// a column of headings, paragraphs with links and emphasis, a data table, a floated box, a list
// and an image "logo.png" (which the caller may provide).
std::string OrdinaryPage();

// A page of `count` empty floated boxes of a few pixels, left and right by turns, of many
// different heights, in one 700-pixel column.
std::string FloatedBoxesPage(int count);

// A speech page as the translation core writes it: an 18 x 18 sound player whose sound is
// `text` in language `lang` from the translation service at `base` ("http://host:port").
std::string SpeechPage(const std::string& base, const std::string& text, const std::string& lang);

}  // namespace web_test
