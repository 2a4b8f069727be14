/*
 * Renders one asymmetric test page, extracts its objects and checks MakeConvertedObjects against
 * them in three ways: a rule with known coordinates, a round trip through a conversion and its
 * inverse, and a comparison of the run-length images with images converted directly. The helpers
 * flatten object collections and images into plain vectors of rectangles and stroke bounds, so
 * that whole pages compare with one equality. The tests share the page drawing, and two of them
 * also share the table of conversions.
 */
#include "ObjectsExtraction/Src/Conversion/ConvertedObjects.h"
#include "ObjectsExtraction/Src/Conversion/FrameChange.h"
#include "ObjectsExtraction/Src/Conversion/ImageConversion.h"
#include "Platform/Image/ImageLines.h"
#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"
#include "Toolset/Images/ImageTransforms.h"

#include <algorithm>
#include <array>

namespace Pagora::Testing {
namespace {

using namespace ::testing;
using enum TOrientationConversion;
using CStrokeLines = std::vector<std::vector<std::pair<int, int>>>;

constexpr std::string_view Sentence = "The quick brown fox jumps over the lazy dog";
constexpr CSRect Rule{200, 300, 1400, 306};

// The two quarter turns undo each other, while the half turn, the mirrors and the transpositions
// are their own inverses. The round trip holds only if the second of a pair undoes the first.
constexpr std::array<std::pair<TOrientationConversion, TOrientationConversion>, 7> ConversionsAndInverses{{
    {RotateClockwise, RotateCounterclockwise},
    {Rotate180, Rotate180},
    {RotateCounterclockwise, RotateClockwise},
    {MirrorLeftRight, MirrorLeftRight},
    {MirrorTopBottom, MirrorTopBottom},
    {Transpose, Transpose},
    {AntiTranspose, AntiTranspose},
}};

// An A4 sheet with words of both orientations, rules, a leader and a banner, symmetric about no axis.
CTestPage drawPage(int resolution)
{
    // The pixel size stays the same whatever the resolution, so the coordinates below hold for
    // both resolutions the tests use.
    CTestPage page(2480, 3508, resolution);
    page.Fill(Rule).Fill({2200, 1000, 2206, 2600});
    page.Text({200, 800}, Sentence, {.Points = 10});
    page.Text({1800, 1200}, "Vertical", {.Points = 10, .Orientation = TOrientation::Vertical});
    page.Dots({300, 1500, 306, 1506}, TOrientation::Horizontal, 15, 41);
    // The banner has to be filled before the white text is drawn on it, or the black would cover
    // the letters.
    page.Fill({300, 2000, 1500, 2150});
    page.Ink(CTestPage::White).Text({400, 2095}, "Summary of annual results", {.Points = 12});
    return page;
}

// The position in the result stands for the kind, so an object that comes back as another kind
// breaks the equality even if its rectangle is right. Index 1, the horizontal black separators, is
// read by number in the round-trip test.
std::vector<std::vector<CSRect>> rectsOfEveryKind(IExtractedObjects& objects)
{
    return {{objects.GetPageRect()}, RectsIn(objects.GetHorzBlackSeparators()),
        RectsIn(objects.GetVertBlackSeparators()), RectsIn(objects.GetHorzDottedSeparators()),
        RectsIn(objects.GetVertDottedSeparators()), RectsIn(objects.GetHorzGradientSeparators()),
        RectsIn(objects.GetVertGradientSeparators()), RectsIn(objects.GetHorzWhiteSeparators()),
        RectsIn(objects.GetVertWhiteSeparators()), RectsIn(objects.GetInvertedZones()),
        RectsIn(objects.GetTextureAreas()), RectsIn(objects.GetCheckmarks()), RectsIn(objects.GetAnchors()),
        RectsIn(objects.GetHorzWordFragments()), RectsIn(objects.GetVertWordFragments()),
        RectsIn(objects.GetAdditionalHorzWordFragments()), RectsIn(objects.GetHorzXWordFragments()),
        RectsIn(objects.GetVertXWordFragments()), RectsIn(objects.GetRasterComponents()),
        RectsIn(objects.GetWorkingImageRasterComponents())};
}

CStrokeLines strokesOf(const Image::IImage& image)
{
    const Image::CRleImageReader reader(image);
    // One entry per image row, and a row without strokes keeps its empty entry, so images of
    // different heights never compare equal.
    CStrokeLines lines(reader.Height());
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        for (int i = 0; i < line.StrokeCount(); ++i)
            lines[y].emplace_back(line[i].Start, line[i].End);
    }
    return lines;
}

// The strokes whose component is not one of these or does not contain them.
int countStrayStrokes(const CExtendedRleImage& image, const CRasterComponents& components)
{
    const Image::CRleImageReader reader(Korv::NotNull(image.GetImage()));
    const std::vector<const CRasterComponent*> listed = components.GetObjects();
    int strays = 0;
    for (int y = 0; y < reader.Height(); ++y) {
        const CRleLine line = reader.Line(y);
        // Record i belongs to stroke i of the same row, so both are read with one index.
        const auto records = Korv::NotNull(image.GetData()).GetLine(y);
        for (int i = 0; i < line.StrokeCount(); ++i) {
            const CRasterComponent* component = records[i].Component;
            // The component is looked up by address, not by value. The test below checks this flag
            // first, so a pointer that is not in the list is never dereferenced.
            const bool isListed = std::ranges::find(listed, component) != listed.end();
            const CSRect stroke(line[i].Start, y, line[i].End, y + 1);
            strays += isListed && component->Rect().Contains(stroke) ? 0 : 1;
        }
    }
    return strays;
}

class ConvertedPage : public CPipelineTest {};

TEST_F(ConvertedPage, AQuarterTurnMakesAHorizontalRuleVertical)
{
    const auto source = Extract(drawPage(300));
    const auto turned = MakeConvertedObjects(*source, *params, RotateClockwise);
    EXPECT_EQ(turned->GetPageRect(), CSRect(0, 0, 3508, 2480));
    // A clockwise turn takes (x, y) to (3508 - y, x). The rule's top 300 and bottom 306 become
    // right 3208 and left 3202, and its span from 200 to 1400 becomes the vertical one.
    EXPECT_THAT(RectsIn(turned->GetVertBlackSeparators()), Contains(CSRect(3202, 200, 3208, 1400)));
    EXPECT_THAT(turned->GetVertBlackSeparators()->GetObjects(),
        Each(Property(&CBlackSeparator::Orientation, TOrientation::Vertical)));
}

TEST_F(ConvertedPage, EachConversionAndItsInverseGiveTheObjectsBackOnAFullAndAReducedPage)
{
    for (const int resolution : {300, 600}) {
        const auto source = Extract(drawPage(resolution));
        // The 600 dpi page is worked on at reduction level 1 and the 300 dpi page at level 0, so
        // both paths through the conversion are covered.
        ASSERT_EQ(source->GetReductionLevel(), resolution == 300 ? 0 : 1);
        const auto expected = rectsOfEveryKind(*source);
        // Without this check a page with no separators could pass the round trip by comparing
        // empty lists.
        ASSERT_THAT(expected[1], Not(IsEmpty()));
        for (const auto& [conversion, inverse] : ConversionsAndInverses) {
            SCOPED_TRACE(testing::Message() << resolution << " dpi, conversion " << static_cast<int>(conversion));
            const auto converted = MakeConvertedObjects(*source, *params, conversion);
            EXPECT_EQ(rectsOfEveryKind(*MakeConvertedObjects(*converted, *params, inverse)), expected);
        }
    }
}

TEST_F(ConvertedPage, TheImagesAreThoseOfTheSourceConvertedAndTheirStrokesKnowTheirComponents)
{
    const auto source = Extract(drawPage(300));
    for (const auto& [conversion, inverse] : ConversionsAndInverses) {
        SCOPED_TRACE(static_cast<int>(conversion));
        const auto converted = MakeConvertedObjects(*source, *params, conversion);
        const CExtendedRleImage& image = *converted->GetRleImage();
        const CFrameChange change(conversion, source->GetPageRect());
        const CStrokeLines strokes = strokesOf(Korv::NotNull(image.GetImage()));
        // The expected strokes come from converting the source bitmap alone, independently of the
        // converted objects.
        EXPECT_EQ(strokes, strokesOf(*ConvertImage(change, *source->GetRleImage()->GetImage())));
        EXPECT_EQ(countStrayStrokes(image, *converted->GetRasterComponents()), 0);
        // The transposed images must match the converted page's own prepared and working images,
        // not those of the source.
        EXPECT_EQ(
            strokesOf(*converted->GetTransposedImage()), strokesOf(*TransposeBWImage(*converted->GetPreparedImage())));
        EXPECT_EQ(strokesOf(*converted->GetTransposedWorkingImage()),
            strokesOf(*TransposeBWImage(*converted->GetWorkingImage())));
    }
}

} // namespace
} // namespace Pagora::Testing
