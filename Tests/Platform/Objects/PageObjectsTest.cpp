/*
 * Checks the geometry, grades and ownership of words, lines, separators, annotations and
 * characters on a page. The parameterized tests run for both orientations: shapes and expected
 * rectangles pass through the same turn, so one set of numbers serves both. Words are built either
 * from raster letters, which leave the text lines unset, or from text lines without raster data,
 * so that each source of the kernel is tested by itself.
 */
#include "Platform/Objects/Containers.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/TestObjects.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using namespace Testing;
using Korv::rational;

// Shapes are written for horizontal objects, and turned for vertical ones.
class PageObjects : public ::testing::TestWithParam<TOrientation> {
protected:
    static CSRect turned(const CSRect& rect) { return CSRect::FromRanges(GetParam(), rect.Columns(), rect.Rows()); }

    // The rectangle grows from empty to enclose the letters. With no letters it stays empty, and
    // no raster info is made.
    static Korv::CPtr<CWordFragment> word(const std::vector<CSRect>& letters, CQuality quality = BestQuality)
    {
        auto result = Korv::MakeObject<CWordFragment>(CSRect(), GetParam());
        for (const CSRect& letter : letters) {
            result->UniteRect(turned(letter));
            EnsureRasterInfo(*result).AddComponent(*MakeComponent(turned(letter)));
        }
        result->SetTextQuality(quality);
        return result;
    }

    // Either line may be NoTextLine, and the two may come in either order.
    static Korv::CPtr<CWordFragment> typedWord(const CSRect& rect, int upperLine, int baseLine)
    {
        auto result = Korv::MakeObject<CWordFragment>(turned(rect), GetParam());
        result->SetUpperLine(upperLine);
        result->SetBaseLine(baseLine);
        return result;
    }
};

INSTANTIATE_TEST_SUITE_P(, PageObjects, ::testing::ValuesIn(BothOrientations));

TEST_P(PageObjects, RoughKernelLeavesOutAscendersAndDescenders)
{
    // Tops are 0, 10, 10 and bottoms 30, 30, 40: two letters of three agree on each edge, so the
    // kernel runs from 10 to 30 and leaves out the ascender and the descender.
    const auto raster = word({{0, 0, 10, 30}, {12, 10, 22, 30}, {24, 10, 34, 40}});
    EXPECT_EQ(raster->GetKernelHeight(), -1);
    EXPECT_EQ(raster->CalculateRoughKernelRect(), turned({0, 10, 34, 30}));
    // Two letters of three are enough.
    EXPECT_EQ(
        word({{0, 0, 10, 30}, {12, 0, 22, 30}, {24, 10, 34, 30}})->CalculateRoughKernelRect(), turned({0, 0, 34, 30}));

    // Bands too high to be measured in place: the densest one still ends where the ink does.
    for (const int height : {255, 256, 257, 600}) {
        // Two letters run from 5 to height - 1, so the longer one moves neither edge: at 600 the
        // kernel is 5 to 599.
        EXPECT_EQ(
            word({{0, 0, 10, height}, {12, 5, 22, height - 1}, {24, 5, 34, height - 1}})->CalculateRoughKernelRect(),
            turned({0, 5, 34, height - 1}))
            << height;
    }

    EXPECT_EQ(typedWord({0, 0, 50, 40}, 30, 8)->CalculateRoughKernelRect(), turned({0, 8, 50, 30}));
    // Lines that coincide enclose nothing, so the whole rectangle is taken, as it is below when
    // one line is missing.
    EXPECT_EQ(typedWord({0, 0, 50, 40}, 30, 30)->CalculateRoughKernelRect(), turned({0, 0, 50, 40}));
    EXPECT_EQ(typedWord({0, 0, 50, 40}, NoTextLine, 30)->CalculateRoughKernelRect(), turned({0, 0, 50, 40}));
}

TEST_P(PageObjects, KernelOverlapTakesTheLargerShare)
{
    const auto mark = typedWord({0, 0, 5, 40}, 10, 30);
    mark->SetPunctuationQuality(HalfQuality);
    // The kernel is 10 to 30, so 5 units overlap: 5/10 of the range and 5/20 of the kernel. The
    // larger share, one half, times the mark's HalfQuality gives 256.
    EXPECT_EQ(CalculateKernelOverlapQuality({25, 35}, *mark), CQuality(256));
    EXPECT_EQ(CalculateKernelOverlapQuality({0, 100}, *mark), HalfQuality);
    // An empty range has no share to give, which is told apart from a grade of zero. The word
    // below, with neither text lines nor a punctuation grade, gives none either.
    EXPECT_EQ(CalculateKernelOverlapQuality({20, 20}, *mark), std::nullopt);
    EXPECT_EQ(CalculateKernelOverlapQuality({0, 100}, *word({{0, 0, 5, 40}})), std::nullopt);
}

TEST_P(PageObjects, LineFollowsItsLongWords)
{
    CLineFragment line({}, GetParam());
    EXPECT_EQ(line.TextQuality(), WorstQuality);
    EXPECT_EQ(line.Height(), 1);

    line.AddWord(*word({{0, 0, 4, 10}}, WorstQuality));
    EXPECT_EQ(line.Height(), 10);
    EXPECT_EQ(line.PositionQuality(), BestQuality);

    // The long word now sets the line's height and kernel, though the short one still widens the
    // rectangle.
    line.AddWord(*word({{10, 5, 58, 25}}));
    EXPECT_EQ(line.Rect(), turned({0, 0, 58, 25}));
    EXPECT_EQ(line.Height(), 20);
    // Words weigh by area: 48 * 20 = 960 at best against 4 * 10 = 40 at worst gives 1024 * 960 /
    // 1000 = 983.
    EXPECT_EQ(line.TextQuality(), 983);
    EXPECT_EQ(line.CalculateRoughKernelRect(), turned({0, 5, 58, 25}));
    EXPECT_EQ(line.PositionQuality(), 1004);
    EXPECT_EQ(line.BaseLine(), NoTextLine);

    // Only this word has an upper line, 4. Both have a base line, and the kernel ends at 22, that
    // of the longer word.
    line.AddWord(*typedWord({60, 0, 70, 25}, 4, 20));
    line.AddWord(*typedWord({72, 0, 100, 25}, NoTextLine, 22));
    CLineFragment copy;
    // Set just before copying, to show that CopyTo leaves it behind. The copy starts without an
    // orientation and must take over the line's for its kernel to match.
    line.UserField = 7;
    line.CopyTo(copy);
    EXPECT_EQ(copy.CalculateRoughKernelRect(), turned({0, 4, 100, 22}));
    EXPECT_EQ(copy.Words(), line.Words());
    EXPECT_EQ(copy.UserField, 0);
}

// Whatever its area, even none; an undefined grade counts as the worst, as in a longer line.
TEST_P(PageObjects, LineOfOneWordHasThatWordsTextQuality)
{
    for (const CQuality quality :
        {WorstQuality, CQuality(1), CQuality(511), CQuality(1023), BestQuality, UndefinedQuality}) {
        // The empty list gives a word without area, where an average weighted by area would divide
        // by zero.
        for (const auto& letters : {std::vector<CSRect>{{0, 0, 31, 7}}, std::vector<CSRect>{}}) {
            CLineFragment line({}, GetParam());
            line.AddWord(*word(letters, quality));
            EXPECT_EQ(line.TextQuality(), quality.IsDefined() ? quality : WorstQuality)
                << quality.Value() << " " << letters.size();
        }
    }
}

TEST_P(PageObjects, RuleIsAsThickAsItsInk)
{
    CBlackSeparator rule({}, GetParam());
    EXPECT_EQ(rule.EstimateThickness(), -1);
    rule.SetRect(turned({0, 0, 100, 9}));
    EXPECT_EQ(rule.EstimateThickness(), 9);
    // Known ink replaces the rectangle's 9: 250 black pixels over a length of 100 make 5/2.
    EnsureRasterInfo(rule).Properties().BlackPixelCount = 250;
    EXPECT_EQ(rule.EstimateThickness(), rational(5, 2));
}

TEST_P(PageObjects, DottedSeparatorIsMeasuredByItsDotsInAnyOrder)
{
    CDottedSeparator dotted(turned({0, 0, 60, 7}), GetParam());
    EXPECT_EQ(dotted.EstimateThickness(), 7);
    EXPECT_EQ(dotted.CalculateDotLength(), -1);
    EXPECT_THROW(GetDottedSeparatorDots(dotted), Korv::CInternalError);

    // A period needs two dots, so a single one gives -1.
    dotted.SetDots(ContainerOf(MakeComponent, {turned({20, 0, 24, 3})}));
    EXPECT_EQ(dotted.CalculateDotPeriod(), -1);
    for (const CSRect& dot : {CSRect(50, 2, 60, 7), CSRect(0, 0, 3, 3), CSRect(9, 0, 14, 3)})
        dotted.Dots()->Add(MakeComponent(turned(dot)));
    // The mean over the four dots: (3 + 5 + 3 + 3) / 4 = 7/2.
    EXPECT_EQ(dotted.EstimateThickness(), rational(7, 2));
    EXPECT_EQ(dotted.CalculateMaxDotWidth(), 5);
    // Sorted, the lengths are 3, 4, 5 and 10; the result is a middle one, not the mean of 5.5, so
    // one long dot hardly counts.
    EXPECT_EQ(dotted.CalculateDotLength(), 4);
    // The dots start at 0, 9, 20 and 50, so the steps are 9, 11 and 30 and the middle one is 11.
    // Taken in the order of adding, the steps would be wrong.
    EXPECT_EQ(dotted.CalculateDotPeriod(), 11);
}

TEST(WordFragment, StartsUnratedUnlinkedAndWithoutLines)
{
    const CWordFragment word;
    EXPECT_FALSE(word.TextQuality().IsDefined() || word.PunctuationQuality().IsDefined());
    EXPECT_EQ(std::pair(word.BaseLine(), word.UpperLine()), std::pair(NoTextLine, NoTextLine));
    EXPECT_EQ(word.GetKernelHeight(), -1);
    EXPECT_TRUE(word.GetKernelRect().IsEmpty());
    EXPECT_TRUE(word.OwnRegion() == nullptr && word.RasterInfo() == nullptr && word.XInfo() == nullptr);
    EXPECT_FALSE(word.IsInverted() || word.IsVertical() || word.IsLocked() || word.IsSignature() || word.IsInLine);
    EXPECT_EQ(word.TypeMask(), 0u);
}

TEST(WordFragment, RefusesQualitiesWhenLocked)
{
    CWordFragment word;
    word.SetLocked(true);
    EXPECT_THROW(word.SetTextQuality(BestQuality), Korv::CInternalError);
    EXPECT_THROW(word.SetPunctuationQuality(BestQuality), Korv::CInternalError);
}

TEST(RasterComponent, IsLetterLikeOnlyWithThinStrokes)
{
    const CSRect rect(0, 0, 20, 30);
    EXPECT_TRUE(IsLetterLikeComponent(rect, {220, 1, 54, 34}));
    // Only the first number differs from the letter above, so it alone turns the answer.
    EXPECT_FALSE(IsLetterLikeComponent(rect, {60, 1, 54, 34})) << "a hairline";
    EXPECT_FALSE(IsLetterLikeComponent(rect, {300, 9, 140, 60})) << "a mesh";
    EXPECT_FALSE(IsLetterLikeComponent({0, 0, 30, 30}, {900, 0, 30, 30})) << "a blot";
}

TEST(XAnnotation, CopyOutlivesTheHeapOfTheOriginal)
{
    CInMemoryXPageContent content;
    const IXAnnotationObject& note = content.AddAnnotation({1, 1, 3, 3});
    Korv::CHeapManager heap;
    heap.Create();
    Korv::CPtr<CXAnnotation> original;
    {
        const Korv::CMemoryManagerSwitcher switcher(heap);
        original = Korv::MakeObject<CXAnnotation>(CSRect(1, 1, 3, 3), Korv::MakeObject<CXAnnotationObjectInfo>(note));
    }
    // The switcher's scope has ended, so the copy is allocated outside the heap. Dropping the
    // original must then leave no live block there, which shows that the copy shares nothing with
    // it.
    const auto halved = original->Stretch({1, 2});
    original = nullptr;
    EXPECT_EQ(heap.LiveBlockCount(), 0u);
    // Halving gives 0.5 to 1.5, and the bounds are rounded outward to 0 and 2.
    EXPECT_EQ(halved->Rect(), CSRect(0, 0, 2, 2));
    EXPECT_EQ(&halved->Info().Object(), &note);
}

TEST(XCharInfo, IsBlankOnlyWhenItsCodeCanBeTrusted)
{
    EXPECT_TRUE(IsBlankXChar({.Code = 0xA0}));
    // Has the same low byte as the no-break space above, so comparing only a byte of the code
    // would fail here.
    EXPECT_FALSE(IsBlankXChar({.Code = 0x4EA0}));
    EXPECT_FALSE(IsBlankXChar({.Code = u' ', .Flags = CXCharInfo::UnreliableCodeFlag}));
    EXPECT_FALSE(IsBlankXChar({}));
}

} // namespace
} // namespace Pagora
