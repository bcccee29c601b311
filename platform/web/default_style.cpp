/*
 * Supplies, as one constant string of CSS text, the baseline look of HTML elements: which are
 * blocks, inline, table parts or hidden, and their margins, fonts, list markers and borders. There
 * is no logic here; the rules act through the CSS cascade once the text is parsed. Rules of equal
 * specificity are settled by their order, so moving one can change how elements look. Some old
 * presentational attributes, such as align on img, clear on br and nowrap on cells, are expressed
 * as attribute selectors.
 */
#include "platform/web/default_style.h"

namespace win::detail::web {

// The raw string ends at the first )css" so the rules must not contain that sequence. Order
// matters where specificity ties: border="0" matches both table[border] and table[border="0"], and
// the later one removes the border. Likewise "object *" counts no more than "div", so it hides a
// div inside an object only because it follows the block rule. Specificity keeps
// input[type="hidden"] hidden despite the later input rule. Margins in em use the element's own
// font size: under a 16px parent, h1 is 32px with margins of 0.67 * 32 = 21.44px.
const char kDefaultStyleSheet[] = R"css(
html, address, blockquote, body, center, dd, dir, div, dl, dt, fieldset, form, frameset,
h1, h2, h3, h4, h5, h6, hr, menu, ol, p, pre, ul, listing, plaintext, xmp, article, aside,
footer, header, hgroup, main, nav, section, figure, figcaption, details, summary, legend,
noframes { display: block; }
head, link, meta, script, style, title, template, param, base, area, datalist, [hidden],
input[type="hidden"] { display: none; }
span, a, b, strong, i, em, u, s, strike, small, big, sub, sup, font, abbr, cite, code, kbd,
samp, var, q, label, tt, mark { display: inline; }
body { margin: 8px; }
p, dl, blockquote, figure, menu { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
code, kbd, samp, tt, pre, listing, plaintext, xmp { font-family: monospace; }
pre, listing, plaintext, xmp { white-space: pre; margin-top: 1em; margin-bottom: 1em; }
center { text-align: center; }
hr { margin-top: 0.5em; margin-bottom: 0.5em; border-style: inset; border-width: 1px;
     border-color: gray; }
br { display: inline-block; }
br[clear="all"] { clear: both; }
br[clear="left"] { clear: left; }
br[clear="right"] { clear: right; }
img { display: inline-block; }
img[align="left"] { float: left; }
img[align="right"] { float: right; }
a:link { color: #0000EE; text-decoration: underline; cursor: pointer; }
ul, ol, dir, menu { padding-left: 40px; margin-top: 1em; margin-bottom: 1em; }
ul, dir, menu { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ol ul ul, ul ol ul, ol ol ul { list-style-type: square; }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; border-color: gray; }
table[border] { border-style: outset; }
table[border="0"] { border-style: none; }
caption { display: table-caption; text-align: center; }
thead, tbody, tfoot { display: table-row-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
table[border] td, table[border] th { border-width: 1px; border-style: inset; border-color: gray; }
table[border="0"] td, table[border="0"] th { border-style: none; }
td[nowrap], th[nowrap] { white-space: nowrap; }
input, button, select, textarea { display: inline-block; }
option { display: none; }
object, embed, applet { display: inline-block; }
object *, applet * { display: none; }
[dir="rtl"] { text-align: right; }
)css";

}  // namespace win::detail::web
