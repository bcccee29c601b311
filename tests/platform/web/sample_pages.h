// Pages for the browser's tests and benchmarks.
#pragma once

#include <string>

namespace web_test {

// An ordinary page of about 20 KB, as sites were made: a layout table with a menu of links and
// a column of headings, paragraphs with links and emphasis, a data table, a floated box, a list
// and an image "logo.png" (which the caller may provide).
std::string OrdinaryPage();

}  // namespace web_test
