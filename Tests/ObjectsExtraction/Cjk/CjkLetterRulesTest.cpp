#include "ObjectsExtraction/Src/Cjk/CjkLetterRules.h"
#include "Platform/Objects/WordFragment.h"

#include <gtest/gtest.h>

namespace Pagora::Testing {
namespace {

// The statistics are those of the shapes named, drawn at 300 dpi.
TEST(CjkLetterRulesTest, EarlyVerdictsAndTheBoundsOfTheFeatures)
{
    const struct {
        const char* Shape;
        CSRect Rect;
        CRasterProperties Statistics;
        bool IsLetter;
    } cases[] = {
        {"no ink at all", {0, 0, 40, 40}, {}, true},
        // Too long for the table, but one run spans the bar.
        {"a bar with a notch in its top row", {0, 0, 200, 8}, {1580, 0, 9, 200, 200}, true},
        // Runs longer than the height make two of the features negative.
        {"a frame of 5 pixels with two windows", {0, 0, 120, 20}, {1350, 2, 40, 225, 120}, true},
        // A hollow box of 3 pixels with fewer vertical runs: 3/5 of the width is the least.
        {"a box with 24 column runs", {0, 0, 40, 40}, {444, 1, 74, 24, 40}, true},
        {"a box with 23 column runs", {0, 0, 40, 40}, {444, 1, 74, 23, 40}, false},
    };
    for (const auto& test : cases) {
        CWordFragment fragment(test.Rect);
        fragment.SetRasterInfo(Korv::MakeObject<CRasterObjectInfo>(test.Statistics));
        EXPECT_EQ(Pg7CjkObjectClassifier::IsCjkLetter(fragment, 300), test.IsLetter) << test.Shape;
    }
}

} // namespace
} // namespace Pagora::Testing
