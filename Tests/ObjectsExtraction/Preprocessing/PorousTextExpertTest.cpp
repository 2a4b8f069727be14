/*
 * Checks how letters riddled with small holes are found, read in the right direction and repaired.
 * The expert works on raster components that the caller puts into Components before asking for
 * regions; ProcessImage then needs only the image and the regions. Between the two,
 * COrientationResolver settles which of the horizontal and vertical fragments over the same
 * components are kept. Tests on drawn pages run the whole path, while the others feed single steps
 * with words and components made by hand, so that each rule can be read off its numbers.
 */
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Preprocessing/Porous/OrientationResolver.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/PixelMatrix.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/RleMeasures.h"

namespace Pagora::Testing {
namespace {

using TSetClass = CPorousTextExpert::COrientationResolver::TSetClass;
using CConflictedSet = CPorousTextExpert::COrientationResolver::CConflictedSet;

// O, A and R are the letters here with an enclosed counter, which gives the three counters
// expected when the repair is tested.
constexpr std::string_view Text = "MOMENTUM HAMMER";

// Bold letters whose strokes are riddled with 2 x 2 pores, three pixels apart.
Korv::CPtr<Image::IImage> makePorous(const CTestPage& page)
{
    const CPixelMatrix plain(*page.BWImage());
    constexpr int Bolding = 2, Pitch = 5;
    // Every black pixel grows into a 5 x 5 square, which makes the strokes wide enough to hold
    // pores. The matrix is read up to two pixels beyond its edges here, so it has to answer for
    // such coordinates.
    const CPixelMatrix bold = CPixelMatrix::Generate(plain.Width(), plain.Height(), [&](int x, int y) {
        for (int dy = -Bolding; dy <= Bolding; ++dy) {
            for (int dx = -Bolding; dx <= Bolding; ++dx) {
                if (plain(x + dx, y + dy))
                    return true;
            }
        }
        return false;
    });
    // Takes the top left corner of a pore and looks at the 6 x 6 pixels around it: the 2 x 2 pore
    // and a rim of two on each side. A pore cut only where all of these are black stays an
    // enclosed hole and does not notch the outline of a letter.
    const auto isSolidAround = [&](int x, int y) {
        for (int dy = -2; dy < 4; ++dy) {
            for (int dx = -2; dx < 4; ++dx) {
                if (!bold(x + dx, y + dy))
                    return false;
            }
        }
        return true;
    };
    return CPixelMatrix::Generate(plain.Width(), plain.Height(), [&](int x, int y) {
        // The test is made for the corner of the pore and not for the pixel, so its four pixels
        // are cut together or not at all.
        const int poreX = x - x % Pitch, poreY = y - y % Pitch;
        const bool isPore = x % Pitch < 2 && y % Pitch < 2 && isSolidAround(poreX, poreY);
        return bold(x, y) && !isPore;
    }).ToImage(page.Resolution());
}

class PorousTextExpertTest : public CCallFrameTest {
protected:
    CScriptedClassifiers classifiers;
    CTestPage page{1600, 400};

    Korv::CPtr<IPorousTextRegions> extract(const Image::IImage& image) const
    {
        // The components have to be in place before ExtractRegions, which is why the expert is not
        // const here.
        CPorousTextExpert expert(false, image, TTextGraphicsType::Latin);
        expert.Components() = ExtractImageRasterComponents(image, {});
        return expert.ExtractRegions();
    }
};

TEST_F(PorousTextExpertTest, FindsALineOfPorousLettersAndRepairsIt)
{
    page.Text({100, 200}, Text, {.Points = 20, .Spacing = 8});
    const auto image = makePorous(page);
    const auto regions = extract(*image);
    ASSERT_EQ(regions->GetCount(), 1);
    const IPorousTextRegion& region = *regions->GetAt(0);
    // A twentieth of the 1600 x 400 page is 32000 pixels; beyond that share the region is widened
    // to the page.
    EXPECT_EQ(region.GetInverted(), 0);
    // The porous words cover more than a twentieth of the page.
    EXPECT_EQ(region.GetRect(), page.Rect());

    // A new expert without any components: the repair relies on the regions alone.
    const auto repaired = CPorousTextExpert(false, *image, TTextGraphicsType::Latin).ProcessImage(*regions);
    EXPECT_GT(CountBlackPixels(*repaired), CountBlackPixels(*image));
    // The counters of the letters stay open.
    const auto countCounters = [](const Image::IImage& source) {
        const auto white = ExtractImageRasterComponents(source, {.Invert = true, .WithoutLimits = true});
        // Counters are white areas. The lower limit of 10 leaves out the pores, which are 2 pixels
        // wide, and the upper one of 100 leaves out the background of the page.
        return std::ranges::count_if(ConstObjectsOf(white), [](const CRasterComponent* area) {
            return area->Rect().ShorterSide() > 10 && area->Rect().LongerSide() < 100;
        });
    };
    // Without this the comparison below would also hold for two images that have no counters.
    EXPECT_GE(countCounters(*image), 3);
    EXPECT_EQ(countCounters(*repaired), countCounters(*image));
    const CPixelMatrix before(*image), after(*repaired);
    // The repair may only fill: no black pixel of the source is lost.
    for (int y = 0; y < before.Height(); ++y) {
        for (int x = 0; x < before.Width(); ++x) {
            ASSERT_TRUE(!before(x, y) || after(x, y));
        }
    }
}

TEST_F(PorousTextExpertTest, PorousWordsOnALargePageMakeARegionOfTheirOwn)
{
    // On 2400 x 2400 pixels a twentieth is 288000, more than the same line of text takes up, so
    // the region keeps to the words.
    page = CTestPage(2400, 2400);
    page.Text({100, 200}, Text, {.Points = 20, .Spacing = 8});
    const auto image = makePorous(page);
    const auto regions = extract(*image);
    ASSERT_EQ(regions->GetCount(), 1);
    // No black pixel may lie outside the region, or a part of a letter would go without repair.
    EXPECT_TRUE(regions->GetAt(0)->GetRegion()->Contains(GetBlackPixelsBoundingRect(*image)));
    EXPECT_LT(regions->GetAt(0)->GetRect().Area(), CSRect(page.Rect()).Area() / 20);
}

TEST_F(PorousTextExpertTest, CleanTextGivesNothing)
{
    page.Text({100, 200}, Text, {.Points = 20});
    EXPECT_EQ(extract(*page.BWImage())->GetCount(), 0);
    // A page with no black at all has to give an empty list and not an error.
    EXPECT_EQ(extract(*CTestPage(200, 200).BWImage())->GetCount(), 0);
}

TEST_F(PorousTextExpertTest, ResolvesOneCrossingPairByItsQualities)
{
    // The two words cross in the 30 x 30 pixels at the origin, and neither shape is favoured,
    // since one is the other transposed. Only the qualities can decide.
    const auto set = [](int horizontalQuality, int verticalQuality) {
        return CConflictedSet{.Horizontal = {MakeWord({0, 0, 100, 30}, CQuality(horizontalQuality))},
            .Vertical = {MakeWord({0, 0, 30, 100}, CQuality(verticalQuality), TOrientation::Vertical)}};
    };
    using CResolver = CPorousTextExpert::COrientationResolver;
    // 800 against 500 is enough to decide, 700 against 500 is not, and swapping the qualities
    // swaps the verdict.
    EXPECT_EQ(CResolver::ClassifyConflictedSet(set(800, 500)), TSetClass::RatherHorizontal);
    EXPECT_EQ(CResolver::ClassifyConflictedSet(set(700, 500)), TSetClass::Undecided);
    EXPECT_EQ(CResolver::ClassifyConflictedSet(set(700, 600)), TSetClass::Undecided);
    EXPECT_EQ(CResolver::ClassifyConflictedSet(set(500, 800)), TSetClass::RatherVertical);

    CConflictedSet punctuation = set(900, 100);
    // Text quality alone would decide 900 against 100. A punctuation quality of 512 on the weaker
    // word is enough to leave the pair open. The set holds its words as const, though they were
    // made mutable, hence the cast.
    const_cast<CWordFragment&>(*punctuation.Vertical[0]).SetPunctuationQuality(CQuality(512));
    EXPECT_EQ(CResolver::ClassifyConflictedSet(punctuation), TSetClass::Undecided);
}

TEST_F(PorousTextExpertTest, ALongFragmentAcrossShortOnesReadsItsWay)
{
    // One fragment of 40 x 300 runs across three squares of 40 x 40 that lie apart, so the long
    // one shows the direction of the text.
    CConflictedSet set{.Vertical = {MakeWord({0, 0, 40, 300}, BestQuality, TOrientation::Vertical)}};
    for (int top : {0, 100, 200})
        set.Horizontal.push_back(MakeWord({0, top, 40, top + 40}));
    EXPECT_EQ(CPorousTextExpert::COrientationResolver::ClassifyConflictedSet(set), TSetClass::ClearlyVertical);
    // The mirrored case: the lists change places and every rectangle is transposed, so that the
    // long fragment, now 300 x 40, is the horizontal one. Swapping the lists alone would leave
    // shapes that do not fit their direction.
    std::swap(set.Horizontal, set.Vertical);
    for (auto& fragment : set.Horizontal)
        const_cast<CWordFragment&>(*fragment).SetRect(fragment->Rect().Transposed());
    for (auto& fragment : set.Vertical)
        const_cast<CWordFragment&>(*fragment).SetRect(fragment->Rect().Transposed());
    EXPECT_EQ(CPorousTextExpert::COrientationResolver::ClassifyConflictedSet(set), TSetClass::ClearlyHorizontal);
}

// Fragments built both ways from shared components, with lines of text that run one way.
class COrientedFragments {
public:
    explicit COrientedFragments(TOrientation lines) : lines(lines) {}

    // The two inputs of Resolve: every component once, and the fragments built over them for each
    // direction.
    CRasterComponentsList Components;
    CByOrientation<CWordFragmentRefs> Fragments;

    // A word of three letters along the lines, each of which is a fragment of its own when read across them.
    void AddClearWord(int top)
    {
        std::vector<Korv::CPtr<CRasterComponent>> letters;
        for (int left : {0, 80, 160})
            letters.push_back(addComponent(turned({left, top, left + 40, top + 20})));
        // The word and its single letters have the same quality of 900, so what speaks for the
        // lines is the span of the word and not a better reading.
        addFragment(turned({0, top, 200, top + 20}), 900, lines, letters);
        for (const auto& letter : letters)
            addFragment(letter->Rect(), 900, Across(lines), {letter});
    }
    // One component that reads better across the lines.
    void AddDoubtfulLetter(int top)
    {
        const auto letter = addComponent(turned({0, top, 20, top + 20}));
        // 500 along the lines against 800 across them; taken alone, the pair goes across.
        addFragment(letter->Rect(), 500, lines, {letter});
        addFragment(letter->Rect(), 800, Across(lines), {letter});
    }
    // One component that reads about as well either way.
    void AddUndecidedLetter(int top)
    {
        const auto letter = addComponent(turned({0, top, 20, top + 20}));
        // The same 700 against 600 that ClassifyConflictedSet leaves undecided above.
        addFragment(letter->Rect(), 700, lines, {letter});
        addFragment(letter->Rect(), 600, Across(lines), {letter});
    }

private:
    TOrientation lines;

    // Callers give coordinates as for horizontal lines; for vertical ones they are transposed, so
    // one description serves both directions.
    CSRect turned(const CSRect& rect) const { return lines == TOrientation::Horizontal ? rect : rect.Transposed(); }
    Korv::CPtr<CRasterComponent> addComponent(const CSRect& rect)
    {
        const auto component = MakeComponent(rect);
        // The component goes into the common list here and is returned, so that fragments of both
        // directions can be built over it.
        Components.AddLast(CRasterComponentListNode::Share(*component));
        return component;
    }
    void addFragment(const CSRect& rect, int quality, TOrientation orientation,
        const std::vector<Korv::CPtr<CRasterComponent>>& components)
    {
        const auto fragment = MakeWord(rect, CQuality(quality), orientation);
        const auto info = Korv::MakeObject<CRasterObjectInfo>();
        for (const auto& component : components)
            info->AddComponent(*component);
        // The info is filled before it is attached, so the fragment gets it with all its
        // components.
        fragment->SetRasterInfo(info);
        Fragments[orientation].push_back(fragment);
    }
};

TEST_F(PorousTextExpertTest, APageOfPlainLinesOutvotesADoubtfulReadingAcrossThem)
{
    for (const TOrientation lines : {TOrientation::Horizontal, TOrientation::Vertical}) {
        COrientedFragments fragments(lines);
        for (int line = 0; line < 20; ++line)
            fragments.AddClearWord(100 * line);
        // The clear words end at y = 1920, so the doubtful letter at 3000 touches none of them,
        // and only the page as a whole can influence it.
        fragments.AddDoubtfulLetter(3000);
        for (const bool isCjk : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(lines) << isCjk);
            CByOrientation<CWordFragmentRefs> resolved;
            CPorousTextExpert::COrientationResolver(isCjk).Resolve(fragments.Components, fragments.Fragments.Horizontal,
                fragments.Fragments.Vertical, resolved.Horizontal, resolved.Vertical);
            // CJK pages take no vote.
            EXPECT_EQ(resolved[lines].size(), isCjk ? 20 : 21);
            EXPECT_EQ(resolved[Across(lines)].size(), isCjk ? 1 : 0);
        }
    }
}

TEST_F(PorousTextExpertTest, UndecidedGroupsReadTheWayThatMostFragmentsHaveGone)
{
    // Clear words add one fragment along their lines each; on a tie the horizontal reading is taken.
    const struct {
        TOrientation Lines;
        int ClearWords;
        TOrientation Expected;
    } cases[] = {{TOrientation::Horizontal, 2, TOrientation::Horizontal},
        {TOrientation::Vertical, 2, TOrientation::Vertical}, {TOrientation::Vertical, 0, TOrientation::Horizontal}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(test.Lines) << test.ClearWords);
        COrientedFragments fragments(test.Lines);
        for (int line = 0; line < test.ClearWords; ++line)
            fragments.AddClearWord(100 * line);
        // The letters start at 1000, apart from the clear words at 0 and 100 and from each other,
        // so each is a group of its own.
        for (int letter = 0; letter < 3; ++letter)
            fragments.AddUndecidedLetter(1000 + 100 * letter);
        CByOrientation<CWordFragmentRefs> resolved;
        CPorousTextExpert::COrientationResolver(false).Resolve(fragments.Components, fragments.Fragments.Horizontal,
            fragments.Fragments.Vertical, resolved.Horizontal, resolved.Vertical);
        // Two clear words and three letters give 5. In the last case there are no clear words, and
        // the 3 letters are read horizontally although the lines were set vertical.
        EXPECT_EQ(resolved[test.Expected].size(), test.ClearWords + 3);
        // The readings of the single letters across a clear word have to be dropped too, not just
        // those of the undecided ones.
        EXPECT_TRUE(resolved[Across(test.Expected)].empty());
    }
}

TEST_F(PorousTextExpertTest, WholePageOncePorousWordsDominate)
{
    const auto image = CTestPage(40, 25).BWImage();
    const CPorousTextExpert expert(false, *image, TTextGraphicsType::Latin);
    // The page has 40 * 25 = 1000 pixels. Against 100, a value of 60 is too little and 70 is
    // enough; the last case has 50, exactly a twentieth of the page, and is refused as well.
    EXPECT_FALSE(expert.IsWholePagePorous(100, 60));
    EXPECT_TRUE(expert.IsWholePagePorous(100, 70));
    EXPECT_FALSE(expert.IsWholePagePorous(0, 50));
}

TEST_F(PorousTextExpertTest, TellsWhetherTheComponentsOfARectLieInsideIt)
{
    const auto image = CTestPage(400, 400).BWImage();
    CPorousTextExpert expert(false, *image, TTextGraphicsType::Latin);
    // The order of the list counts: the component that covers everything has to come after the one
    // that crosses x = 100.
    for (const CSRect& rect : std::vector<CSRect>{{10, 10, 20, 20}, {90, 10, 120, 20}, {0, 0, 300, 300}})
        expert.Components().AddLast(CRasterComponentListNode::Share(*MakeComponent(rect)));
    EXPECT_TRUE(expert.GetComponentsInRect({0, 0, 50, 50}).AreInside);
    // One component crosses the rectangle, until a later one covers it.
    const auto crossed = expert.GetComponentsInRect({0, 0, 100, 50});
    // All three are collected, the crossing one and the covering one included; AreInside is a
    // separate answer and does not filter them.
    EXPECT_EQ(crossed.Components.size(), 3);
    EXPECT_TRUE(crossed.AreInside);
    CPorousTextExpert other(false, *image, TTextGraphicsType::Latin);
    for (const CSRect& rect : std::vector<CSRect>{{10, 10, 20, 20}, {90, 10, 120, 20}})
        other.Components().AddLast(CRasterComponentListNode::Share(*MakeComponent(rect)));
    // The same crossing component without a later one to cover it, so the answer is no.
    EXPECT_FALSE(other.GetComponentsInRect({0, 0, 100, 50}).AreInside);
}

TEST_F(PorousTextExpertTest, AWordIsPorousWhenTheReworkClosedItsHoles)
{
    const auto image = CTestPage(400, 400).BWImage();
    CPorousTextExpert expert(false, *image, TTextGraphicsType::Latin);
    // The page as it was: the holes under each word.
    const auto addPageComponent = [&](const CSRect& rect, int holes) {
        const auto component = MakeComponent(rect);
        // The holes are set by hand, so the share of holes in a word can be chosen without drawing
        // any.
        component->Properties().LoopCount = holes;
        expert.Components().AddLast(CRasterComponentListNode::Share(*component));
    };
    addPageComponent({0, 0, 100, 30}, 30);
    addPageComponent({200, 0, 210, 10}, 3);
    // In turn: a word over 30 holes, a small one over 3, one that reads badly with no component
    // under it, and one only 3 pixels wide.
    const std::vector<Korv::CPtr<const CWordFragment>> words{MakeWord({0, 0, 100, 30}, CQuality(950)),
        MakeWord({200, 0, 210, 10}, CQuality(950)), MakeWord({0, 100, 50, 130}, CQuality(300)),
        MakeWord({0, 200, 3, 230}, CQuality(300))};
    CPorousAreas areas;
    EXPECT_EQ(expert.CollectPorousAreas(words, TOrientation::Horizontal, areas), -1);
    // Three closed holes in 100 black pixels are plain text; the word too thin to count is left out.
    EXPECT_EQ(areas.Porous, (std::vector<CSRect>{{0, 0, 100, 30}}));
    // The area of the first word, 100 * 30.
    EXPECT_EQ(areas.PorousArea, 3000);
    // The small word with three holes is in neither list; the word of quality 300 counts as other,
    // with 50 * 30 pixels.
    EXPECT_EQ(areas.Other, (std::vector<CSRect>{{0, 100, 50, 130}}));
    EXPECT_EQ(areas.OtherArea, 1500);
}

TEST_F(PorousTextExpertTest, KeepsOneComponentOfEachRectangle)
{
    CRasterComponentsList list;
    // Two rectangles appear twice, out of order, and the last differs from another only in its
    // top, so it must not be taken for a duplicate.
    for (const CSRect& rect : std::vector<CSRect>{{5, 0, 9, 4}, {0, 0, 4, 4}, {5, 0, 9, 4}, {0, 0, 4, 4}, {0, 1, 4, 4}})
        list.AddLast(CRasterComponentListNode::Share(*MakeComponent(rect)));
    RemoveDuplicateComponents(list);
    // The list comes back sorted by left and then by top, so callers cannot count on the order in
    // which they added the components.
    EXPECT_EQ(RectsOf(list), (std::vector<CSRect>{{0, 0, 4, 4}, {0, 1, 4, 4}, {5, 0, 9, 4}}));
}

} // namespace
} // namespace Pagora::Testing
