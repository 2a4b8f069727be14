/*
 * Draws synthetic pages of text, rules, dots, banners and boxes, runs the extraction over them and
 * compares what comes back with the rectangles that were drawn. A test draws on the fixture's
 * page, sets the parameters or the image set where it needs to, and calls Extract before it asks
 * the result for anything. The order of the getter calls is itself under test in several cases:
 * the same page is extracted twice, asked in a different order each time, and the answers must
 * agree. Small helpers count pixels, pick words by polarity and compare the transposed image.
 */
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Raster/GradientImages.h"
#include "Platform/Image/ImageLines.h"
#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"
#include "Tests/Support/PixelMatrix.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora::Testing {
namespace {

using namespace ::testing;
using enum TOrientation;

constexpr std::string_view Sentence = "The quick brown fox jumps over the lazy dog";

// Right and Bottom are exclusive, so {200, 700, 1700, 704} covers 1500 by 4 pixels and a rectangle
// of no width or height counts 0.
int blackPixelsIn(const Image::IImage& image, const CSRect& rect)
{
    const CPixelMatrix pixels(image);
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x)
            count += pixels(x, y) ? 1 : 0;
    }
    return count;
}

// The transposed prepared image is made from the transposed working image and what the prepared image changed.
void expectTransposedPrepared(IExtractedObjects& result)
{
    // The transposed image is asked for before the prepared one, so on a fresh result it has to
    // come out right without an earlier request for the image it mirrors.
    const Image::CRleImageReader transposed(Korv::NotNull(result.GetTransposedImage()));
    const auto transposedPrepared = TransposeBWImage(Korv::NotNull(result.GetPreparedImage()));
    const Image::CRleImageReader expected(*transposedPrepared);
    // The loop below runs to the expected height and reads both images, so a difference in height
    // has to end it first. The assertion leaves this helper, not the test that called it.
    ASSERT_EQ(transposed.Height(), expected.Height());
    for (int y = 0; y < expected.Height(); ++y)
        ASSERT_EQ(transposed.Line(y), expected.Line(y)) << "column " << y;
}

// The element type comes from the container, so one helper serves raster components and word
// fragments alike. The pointers own nothing: the extraction result has to outlive them.
template<class Container>
std::vector<const typename Container::CObject*> overlapping(const Container* container, const CSRect& rect)
{
    return Korv::NotNull(container).GetNearbyRectObjects(rect);
}

// Calls with true and with false split the same words into two lists with none in both, each in
// the order of the collection.
std::vector<CSRect> invertedIn(const CWordFragments* words, bool isInverted)
{
    std::vector<CSRect> rects;
    for (const CWordFragment* word : *words) {
        if (word->IsInverted() == isInverted)
            rects.push_back(word->Rect());
    }
    return rects;
}

class ExtractedKinds : public CPipelineTest {
protected:
    // The coordinates in the tests rely on this size; a strip from 1996 to 2000, for example,
    // touches the right border.
    CTestPage page{2000, 1400};
};

// A rule in clear space is a separator, and what the text is built from no longer holds it.
TEST_F(ExtractedKinds, ARuleIsASeparatorAndNoLongerPartOfThePage)
{
    constexpr CSRect Rule{200, 700, 1700, 704};
    // As thick as the rule, 4 pixels, but 40 long against 1500, so length alone makes the
    // difference between a separator and ordinary ink.
    constexpr CSRect Dash{200, 1000, 240, 1004};
    page.Text({200, 300}, Sentence, {.Points = 10});
    page.Fill(Rule).Fill(Dash);
    const auto result = Extract(page);

    EXPECT_THAT(RectsIn(result->GetHorzBlackSeparators()), ElementsAre(Rule));
    EXPECT_THAT(RectsIn(result->GetVertBlackSeparators()), IsEmpty());
    EXPECT_THAT(overlapping(result->GetRasterComponents(), Rule), IsEmpty());
    EXPECT_THAT(overlapping(result->GetHorzWordFragments(), Rule), IsEmpty());
    // The rule is gone from the prepared image, yet the components of the working image below
    // still hold it: the separator is taken out of the one and not of the other.
    EXPECT_EQ(blackPixelsIn(*result->GetPreparedImage(), Rule), 0);
    EXPECT_THAT(RectsIn(result->GetWorkingImageRasterComponents()), Contains(Rule));
    // The dash stays on the page.
    EXPECT_GT(blackPixelsIn(*result->GetPreparedImage(), Dash), 0);
    EXPECT_THAT(RectsIn(result->GetRasterComponents()), Contains(Dash));
    expectTransposedPrepared(*result);
}

// Ink wholly within a point and a half of a separator, 6 pixels at 300 dpi, is a piece of it and no word.
TEST_F(ExtractedKinds, DashesHuggingARuleAreNoWords)
{
    constexpr CSRect Rule{200, 700, 1700, 704};
    // The far edge decides. Below ends at 710, 6 pixels under the rule's bottom at 704, and Above
    // starts at 694, 6 pixels over its top at 700, so both are just within the limit.
    constexpr CSRect Below{400, 706, 440, 710}, Above{1200, 694, 1240, 698};
    page.Text({200, 300}, Sentence, {.Points = 10});
    // The shifted copies are one pixel further off: the first ends at 711, 7 below the rule, and
    // the second starts at 693, 7 above it. They must therefore survive as words.
    page.Fill(Rule).Fill(Below).Fill(Above).Fill(Below.Shifted(400, 1)).Fill(Above.Shifted(-200, -1));
    const auto result = Extract(page);

    ASSERT_THAT(RectsIn(result->GetHorzBlackSeparators()), ElementsAre(Rule));
    // Grown by 20, the rule covers rows 680 to 724, which takes in all four dashes and leaves the
    // sentence near row 300 out of the list.
    EXPECT_THAT(RectsOf(overlapping(result->GetHorzWordFragments(), Rule.Inflated(20, 20))),
        UnorderedElementsAre(Below.Shifted(400, 1), Above.Shifted(-200, -1)));
}

TEST_F(ExtractedKinds, TheTransposedPreparedImageIsExactOnABlankPageAndAtItsBorders)
{
    expectTransposedPrepared(*Extract(page));

    // The rules that leave the prepared image end at the borders of the page, and one also at that of a region.
    for (int y = 200; y < 1200; y += 200)
        page.Text({200, y}, Sentence, {.Points = 10});
    page.Fill({0, 1396, 2000, 1400}).Fill({1996, 1000, 2000, 1400});
    expectTransposedPrepared(*Extract(page));
    // The region cuts the bottom rule at x = 1000 and leaves the one at the right border wholly
    // outside.
    const auto leftHalf = MakeRegion({{0, 0, 1000, 1400}});
    expectTransposedPrepared(*Extract(page, leftHalf));
}

class InvertedZone : public ExtractedKinds {
protected:
    static constexpr CSRect Banner{300, 300, 1500, 450};

    void SetUp() override
    {
        // The order of drawing matters: the banner must be there before white text can show on it.
        // Ink stays in force until it is changed, so it goes back to black for the sentence below,
        // which would otherwise be white on white.
        page.Fill(Banner);
        page.Ink(CTestPage::White).Text({400, 395}, "Summary of annual results and losses", {.Points = 12});
        page.Ink(CTestPage::Black).Text({300, 800}, Sentence, {.Points = 12});
    }
};

TEST_F(InvertedZone, HasItsWordsInvertedAndComesBackInThePreparedImage)
{
    const auto result = Extract(page);
    const CInvertedZones& zones = *result->GetInvertedZones();
    ASSERT_EQ(zones.Size(), 1);
    const CSRect zone = zones.GetAt(0)->Rect();
    // The zone found may be smaller than the banner drawn, so the checks that follow measure from
    // the zone and not from Banner.
    EXPECT_TRUE(Banner.Contains(zone));

    const CWordFragments* words = result->GetHorzWordFragments();
    EXPECT_THAT(invertedIn(words, true), Not(IsEmpty()));
    for (const CSRect& rect : invertedIn(words, true))
        EXPECT_TRUE(zone.Intersects(rect)) << ::testing::PrintToString(rect);
    // A word of normal polarity may reach into the grown zone but not lie wholly inside it, hence
    // Contains here and Intersects for the inverted words above.
    const CSRect grownZone = zone.Inflated(12, 12);
    for (const CSRect& rect : invertedIn(words, false))
        EXPECT_FALSE(grownZone.Contains(rect)) << ::testing::PrintToString(rect);

    // The zone is restored two points beyond its own rectangle, in black.
    const Image::IImage& prepared = *result->GetPreparedImage();
    // Two points at 300 dpi are 2 * 300 / 72, about 8 pixels.
    const CSRect restored = zone.Inflated(8, 8);
    // The topmost row of the restored area must be black over its full width, so the count equals
    // the width.
    EXPECT_EQ(
        blackPixelsIn(prepared, {restored.Left, restored.Top, restored.Right, restored.Top + 1}), restored.Width());
    // The row just above it, one pixel wider at both ends, must be wholly white. Together the two
    // counts fix the upper edge to the pixel.
    EXPECT_EQ(blackPixelsIn(prepared, {restored.Left - 1, restored.Top - 1, restored.Right + 1, restored.Top}), 0);
    // Its text is white in it, as on the page.
    EXPECT_LT(blackPixelsIn(prepared, zone), zone.Width() * zone.Height());
    expectTransposedPrepared(*result);
}

TEST_F(InvertedZone, IsNotSoughtWhenTheParametersProhibitIt)
{
    // Set before Extract, as the other parameters in these tests are. A prohibited search still
    // yields a collection, an empty one, so the result can be read without a null check.
    params->SetProhibitInvertedZonesExtraction(true);
    const auto result = Extract(page);
    EXPECT_TRUE(result->GetInvertedZones()->IsEmpty());
    EXPECT_THAT(invertedIn(result->GetHorzWordFragments(), true), IsEmpty());
}

TEST_F(ExtractedKinds, ADottedLeaderIsASeparatorAndNoWord)
{
    constexpr CSRect FirstDot{300, 600, 306, 606};
    // The last of 41 dots starts 40 pitches of 15 after the first, at 300 + 600 = 900, and is 6
    // wide, so the leader ends at 906.
    constexpr CSRect Leader{300, 600, 300 + 40 * 15 + 6, 606};
    page.Text({300, 300}, Sentence, {.Points = 10});
    page.Dots(FirstDot, Horizontal, 15, 41);
    const auto result = Extract(page);
    EXPECT_THAT(RectsIn(result->GetHorzDottedSeparators()), ElementsAre(Leader));
    EXPECT_THAT(overlapping(result->GetHorzWordFragments(), Leader), IsEmpty());
    // The separator keeps its dots one by one, though none of them may turn up as a word.
    EXPECT_THAT(RectsIn(result->GetHorzDottedSeparators()->GetAt(0)->Dots()), SizeIs(41));
}

TEST_F(ExtractedKinds, DottedSeparatorsAreNotSoughtWhenTheParametersProhibitThem)
{
    page.Dots({300, 600, 306, 606}, Horizontal, 15, 41);
    params->SetProhibitDottedSeparatorsExtraction(true);
    const auto result = Extract(page);
    EXPECT_THAT(RectsIn(result->GetHorzDottedSeparators()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetVertDottedSeparators()), IsEmpty());
}

// A gray box on a gray page leaves the black-and-white page blank: only its gradients show it.
TEST_F(ExtractedKinds, AShadedBoxHasGradientSeparatorsOnThePageOrInTheRegion)
{
    constexpr CSRect Box{200, 200, 1400, 800};
    page.Ink(20).Fill(page.Rect()).Ink(60).Fill(Box);
    for (const bool hasRegion : {false, true}) {
        // The gradient images have to be put into the set by hand, so a new set is made for each
        // pass and the overload of Extract that takes no page works on it.
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        {
            // As the session makes them for a host.
            const CApiCallFrame frame;
            images->GradientImages = BuildGradientRleImages(*page.GrayImage());
        }
        // The region holds the box's corner at (200, 200) and parts of its top and left sides. The
        // right side at x = 1400 and the bottom at y = 800 lie outside, so one separator of each
        // orientation is left instead of two.
        const auto region = MakeRegion({{0, 0, 700, 500}});
        const auto result = Extract(hasRegion ? region.Get() : nullptr);
        EXPECT_THAT(RectsIn(result->GetHorzGradientSeparators()), SizeIs(hasRegion ? 1 : 2));
        EXPECT_THAT(RectsIn(result->GetVertGradientSeparators()), SizeIs(hasRegion ? 1 : 2));
        EXPECT_THAT(result->GetHorzGradientSeparators()->GetObjects(),
            Each(Property(&CGradientSeparator::Orientation, Horizontal)));
        ASSERT_NE(result->GetComponentsRleImage()->GetImage(), nullptr);
        // The image has the size of the whole page even when a region limits the search.
        EXPECT_EQ(Image::GetImageRect(*result->GetComponentsRleImage()->GetImage()), page.Rect().ToRect());
    }
    // Without gradient images there is nothing to find, and no image is left.
    const auto result = Extract(page);
    EXPECT_THAT(RectsIn(result->GetHorzGradientSeparators()), IsEmpty());
    // The holder is still there and can be asked; it is the image inside it that is null.
    EXPECT_EQ(result->GetComponentsRleImage()->GetImage(), nullptr);
    EXPECT_THAT(RectsIn(result->GetComponentsRasterComponents()), IsEmpty());
}

TEST_F(ExtractedKinds, NothingIsFoundOutsideTheRegion)
{
    page.Text({200, 300}, Sentence, {.Points = 10});
    page.Text({1100, 800}, Sentence, {.Points = 10});
    // The rule runs across the region's border at x = 1000, while the second sentence starts
    // beyond it at x = 1100.
    page.Fill({200, 1000, 1800, 1004});
    const auto region = MakeRegion({{0, 0, 1000, 1400}});
    const auto result = Extract(page, region);
    constexpr CSRect RightHalf{1000, 0, 2000, 1400};
    EXPECT_THAT(overlapping(result->GetHorzWordFragments(), RightHalf), IsEmpty());
    EXPECT_THAT(overlapping(result->GetRasterComponents(), RightHalf), IsEmpty());
    // Each also holds for an empty list, so this limits how far a separator may reach and does not
    // demand that one is found.
    EXPECT_THAT(RectsIn(result->GetHorzBlackSeparators()), Each(Field(&CSRect::Right, Le(1000))));
    // Without this the checks for emptiness above would also pass for an extraction that found
    // nothing at all.
    EXPECT_THAT(RectsIn(result->GetHorzWordFragments()), Not(IsEmpty()));
}

TEST_F(ExtractedKinds, WordsOfEitherOrientationAreBuiltApartOrTogether)
{
    page.Text({200, 300}, Sentence, {.Points = 10});
    page.Text({1600, 500}, "Vertical", {.Points = 10, .Orientation = Vertical});
    for (const bool isSeparate : {true, false}) {
        params->SetExtractVertHorzWordsSeparately(isSeparate);
        const auto result = Extract(page);
        const CWordFragments* vertical = result->GetVertWordFragments();
        const CWordFragments* horizontal = result->GetHorzWordFragments();
        EXPECT_THAT(horizontal->GetObjects(), Each(Property(&CWordFragment::Orientation, Horizontal)));
        EXPECT_THAT(vertical->GetObjects(), Each(Property(&CWordFragment::Orientation, Vertical)));
        EXPECT_THAT(overlapping(horizontal, {200, 250, 1500, 320}), Not(IsEmpty())) << isSeparate;
        // The vertical words were asked for before the horizontal ones. The same pointer now shows
        // that the second request did not replace the collection already handed out.
        EXPECT_EQ(result->GetVertWordFragments(), vertical);
    }
}

// Hollow boxes stand for hieroglyphs: a row of them, and a column.
TEST_F(ExtractedKinds, HieroglyphsOfBothOrientationsAreWordsTogetherOrApart)
{
    // Boxes of 45 pixels at a pitch of 50 leave gaps of 5. The last one starts at an offset of
    // 350, so the row ends at x = 595 and the column at y = 695, within the rectangles searched
    // below.
    for (int i = 0; i < 8; ++i) {
        page.Frame(CSRect(200, 300, 245, 345).Shifted(i * 50, 0), 3);
        page.Frame(CSRect(1500, 300, 1545, 345).Shifted(0, i * 50), 3);
    }
    params->SetTextGraphicsType(TTextGraphicsType::Japanese);
    for (const int codeA : {PageCodeA::Default, PageCodeA::SeparateCjkOrientations}) {
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        // This setting belongs to the image set and not to the parameters, so it is written after
        // the set is made and before Extract reads it.
        images->CodeA = codeA;
        const auto result = Extract();
        const CWordFragments* horizontal = result->GetHorzWordFragments();
        const CWordFragments* vertical = result->GetVertWordFragments();
        EXPECT_THAT(horizontal->GetObjects(), Each(Property(&CWordFragment::Orientation, Horizontal)));
        EXPECT_THAT(vertical->GetObjects(), Each(Property(&CWordFragment::Orientation, Vertical)));
        EXPECT_THAT(overlapping(horizontal, {200, 300, 600, 345}), Not(IsEmpty())) << codeA;
        EXPECT_THAT(overlapping(vertical, {1500, 300, 1545, 700}), Not(IsEmpty())) << codeA;
    }
}

// Every kind is what it would be if it had been asked for first.
TEST_F(ExtractedKinds, DoNotDependOnTheOrderInWhichTheyAreAsked)
{
    page.Text({200, 300}, Sentence, {.Points = 10});
    page.Text({200, 360}, "Sign on the dotted line below", {.Points = 10});
    page.Fill({200, 700, 1700, 704}).Fill({1800, 200, 1804, 1300});
    page.Dots({300, 900, 306, 906}, Horizontal, 15, 41);
    page.Fill({300, 1050, 1500, 1200});
    page.Ink(CTestPage::White).Text({400, 1140}, "Summary of annual results", {.Points = 12});

    using CGetter = std::function<std::vector<CSRect>(IExtractedObjects&)>;
    // Each getter returns rectangles by value, so the lists can still be compared when the result
    // they came from is gone.
    const std::vector<CGetter> getters = {
        [](IExtractedObjects& r) { return RectsIn(r.GetHorzWhiteSeparators()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetVertWhiteSeparators()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetHorzGradientSeparators()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetComponentsRasterComponents()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetHorzWordFragments()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetVertWordFragments()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetHorzDottedSeparators()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetVertBlackSeparators()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetRasterComponents()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetInvertedZones()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetHorzXWordFragments()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetTextureAreas()); },
        [](IExtractedObjects& r) { return RectsIn(r.GetXAnnotations()); },
    };
    const auto everything = Extract(page);
    std::vector<std::vector<CSRect>> afterAll;
    // One result answers all the getters in turn, so the later ones run after whatever the earlier
    // ones have set off.
    for (const CGetter& getter : getters)
        afterAll.push_back(getter(*everything));
    // Here each getter is the first request to a fresh result. That temporary result lives until
    // the comparison is done.
    for (size_t i = 0; i < getters.size(); ++i)
        EXPECT_EQ(getters[i](*Extract(page)), afterAll[i]) << "getter " << i;
}

// The same components in the same order, each with its rectangle, statistics and polarity.
void expectSameComponents(const CRasterComponents& components, const CRasterComponents& expected, const char* what)
{
    // Sizes are compared first because the loop uses one index for both collections. A failure
    // ends this helper only, and the label tells which pass it came from.
    ASSERT_EQ(components.Size(), expected.Size()) << what;
    for (int index = 0; index < components.Size(); ++index) {
        EXPECT_EQ(components.GetAt(index)->Rect(), expected.GetAt(index)->Rect()) << what;
        EXPECT_EQ(components.GetAt(index)->Properties(), expected.GetAt(index)->Properties()) << what;
        EXPECT_EQ(components.GetAt(index)->IsInverted(), expected.GetAt(index)->IsInverted()) << what;
    }
}

// On a page with nothing to take out, the search for inverted zones and the page's components read one labelling; the
// page must come out as it does when the zones were sought on their own before.
TEST_F(ExtractedKinds, ThePageIsLabelledAsWhenTheZonesAreSoughtFirst)
{
    page.Text({200, 300}, Sentence, {.Points = 10});
    page.Text({200, 360}, "Sign on the dotted line below", {.Points = 14});
    // A solid square of 220 by 220 with holes of 6 by 6 and 70 by 2: white areas inside black that
    // still must not count as an inverted zone.
    page.Fill({300, 600, 520, 820}).Erase({350, 650, 356, 656}).Erase({400, 700, 470, 702});
    for (const bool isFastMode : {false, true}) {
        params->SetFastMode(isFastMode);
        const auto shared = Extract(page);
        // The components are asked for first here and the zones after them; the second result is
        // asked the other way round. Swapping these lines would make the two passes alike and the
        // comparison empty.
        const CRasterComponents& components = *shared->GetRasterComponents();
        ASSERT_TRUE(shared->GetInvertedZones()->IsEmpty());
        // These assertions hold the premise of the test: with a zone or a separator found,
        // something would be taken out of the page.
        ASSERT_TRUE(shared->GetHorzBlackSeparators()->IsEmpty() && shared->GetVertBlackSeparators()->IsEmpty());
        const auto apart = Extract(page);
        ASSERT_TRUE(apart->GetInvertedZones()->IsEmpty());
        const CRasterComponents& expected = *apart->GetRasterComponents();

        expectSameComponents(components, expected, isFastMode ? "fast" : "plain");
        // The run-length images must agree as well, line by line, and not just the components read
        // from them.
        const Image::CRleImageReader lines(Korv::NotNull(shared->GetRleImage()->GetImage()));
        const Image::CRleImageReader expectedLines(Korv::NotNull(apart->GetRleImage()->GetImage()));
        ASSERT_EQ(lines.Height(), expectedLines.Height());
        for (int y = 0; y < lines.Height(); ++y)
            ASSERT_EQ(lines.Line(y), expectedLines.Line(y)) << "line " << y;
    }
}

// Where the raster step labelled the working image as it is, the working image's components are copied from its
// labelling; with a rule taken out they are labelled anew. Either way they must be those asked for first, in order.
TEST_F(ExtractedKinds, TheWorkingImageComponentsAreAsWhenAskedFirst)
{
    page.Text({200, 300}, Sentence, {.Points = 10});
    page.Text({200, 360}, "Sign on the dotted line below", {.Points = 14});
    page.Fill({300, 600, 520, 820}).Erase({350, 650, 356, 656});
    // The page keeps what was drawn in the first pass, so the pass without the rule has to come
    // first.
    for (const bool hasRule : {false, true}) {
        if (hasRule)
            page.Fill({200, 1000, 1700, 1004});
        const auto shared = Extract(page);
        // Confirms that each pass takes the path it is meant for: no separator at first, then the
        // added rule.
        ASSERT_EQ(shared->GetHorzBlackSeparators()->IsEmpty(), !hasRule);
        // This request runs the raster step before the working image's components are asked for.
        // The second result goes straight to those components.
        ASSERT_FALSE(shared->GetRasterComponents()->IsEmpty());
        const CRasterComponents& components = *shared->GetWorkingImageRasterComponents();
        const auto apart = Extract(page);
        const CRasterComponents& expected = *apart->GetWorkingImageRasterComponents();

        expectSameComponents(components, expected, hasRule ? "with a rule" : "without a rule");
    }
}

TEST_F(ExtractedKinds, AreEmptyForAPageReadFromAbsentBornDigitalContent)
{
    page.Text({200, 300}, Sentence, {.Points = 10});
    page.Fill({200, 700, 1700, 704});
    // The page has ink, but this mode does not look at it, and no born-digital content is
    // supplied, so every kind below is empty.
    params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
    const auto result = Extract(page);
    EXPECT_THAT(RectsIn(result->GetHorzBlackSeparators()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetHorzWordFragments()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetVertWordFragments()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetRasterComponents()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetWorkingImageRasterComponents()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetInvertedZones()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetHorzGradientSeparators()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetCheckmarks()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetAnchors()), IsEmpty());
    EXPECT_THAT(RectsIn(result->GetXVectorSimpleObjects()), IsEmpty());
    // The page image is not null in this mode: it is blank and has the full size of the page.
    EXPECT_EQ(blackPixelsIn(*result->GetRleImage()->GetImage(), page.Rect()), 0);
    EXPECT_EQ(Image::GetImageRect(*result->GetRleImage()->GetImage()), page.Rect().ToRect());
}

TEST_F(ExtractedKinds, RefuseAKindOfProbabilityImageThatDoesNotExist)
{
    const auto result = Extract(page);
    // Neither 12 nor -1 names a kind. Both go to the same result, so the first refusal must not
    // keep the second from being refused too.
    EXPECT_THROW(result->GetProbabilityImage(static_cast<TProbabilityImageType>(12)), Korv::CInternalError);
    EXPECT_THROW(result->GetProbabilityImage(static_cast<TProbabilityImageType>(-1)), Korv::CInternalError);
}

class RegionWords : public ExtractedKinds {
protected:
    void SetUp() override
    {
        // The two words start 600 pixels apart, at x = 300 and x = 900, so that each falls into
        // one of the separate regions used below and a wider region can hold both.
        page.Text({300, 300}, "Vertical", {.Points = 12, .Orientation = Vertical});
        page.Text({900, 300}, "Columns", {.Points = 12, .Orientation = Vertical});
    }
};

TEST_F(RegionWords, AreKeptByRegionAndTakenOverByRegionsThatOverlap)
{
    // One result serves the whole test, since the collections kept for earlier regions are what
    // the later requests are checked against.
    const auto result = Extract(page);
    const auto left = MakeRegion({{200, 200, 500, 1300}});
    const auto right = MakeRegion({{800, 200, 1100, 1300}});
    const CWordFragments* leftWords = result->GetVertWordFragmentsInRegion(*left);
    const CWordFragments* rightWords = result->GetVertWordFragmentsInRegion(*right);
    ASSERT_FALSE(leftWords->IsEmpty());
    ASSERT_FALSE(rightWords->IsEmpty());
    // A new region object with the same rectangle gets the same collection, so the match goes by
    // the region's shape and not by its address.
    EXPECT_EQ(result->GetVertWordFragmentsInRegion(*MakeRegion({{200, 200, 500, 1300}})), leftWords);
    // Copied before the larger region is asked for, to be compared at the end with what the
    // collection then holds.
    const std::vector<CSRect> leftRects = RectsIn(leftWords);

    // This region encloses both earlier ones. The loops compare pointers, so the words must be the
    // very same objects and not equal copies.
    const CWordFragments* both = result->GetVertWordFragmentsInRegion(*MakeRegion({{100, 100, 1200, 1350}}));
    for (const CWordFragment* word : *leftWords)
        EXPECT_THAT(both->GetObjects(), Contains(word));
    for (const CWordFragment* word : *rightWords)
        EXPECT_THAT(both->GetObjects(), Contains(word));
    // The sum rules out words that were found a second time beside those taken over.
    EXPECT_EQ(both->Size(), leftWords->Size() + rightWords->Size());
    // What the host was given stays as it was.
    EXPECT_EQ(RectsIn(leftWords), leftRects);
}

} // namespace
} // namespace Pagora::Testing
