// The font configuration read on a thread of its own: a lookup waits for it and finds the
// installed faces (fonts-dejavu-core from tools/setup.sh is relied on); starting it again, or
// waiting when it was never started, is harmless.
#include "platform/text/font_preparation.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/text/font_candidates.h"

namespace win::detail::text {
namespace {

TEST(FontPreparationTest, ALookupWaitsForItAndFindsTheInstalledFaces) {
  WaitForFontPreparation();  // none started yet in this process: returns at once
  PrepareFontsInBackground();
  PrepareFontsInBackground();
  for (const char* family : {"DejaVu Sans", "sans-serif"}) {
    SCOPED_TRACE(family);
    FaceChoice choice;
    choice.families = {family};
    const std::shared_ptr<const FontCandidates> found = FindFontCandidates(choice, 400, false);
    ASSERT_NE(found, nullptr);
    EXPECT_GT(found->Count(), 0u);
  }
  WaitForFontPreparation();
}

}  // namespace
}  // namespace win::detail::text
