/*
 * Draws frames, rings, discs and text on a small page and checks which square and round checkmarks
 * CCheckmarksClassicDetector returns. The fixture's detect() rasterizes the page, runs the
 * detector with the fixture's separators and words, and joins both result lists into one vector of
 * plain values. Tests that need an empty set of candidate components call the detector themselves,
 * and the removal of duplicates is tested on lists built by hand.
 */
#include "ObjectsExtraction/Src/Marks/CheckmarksClassicDetector.h"

#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Marks/MarksTest.h"

namespace Pagora::Testing {
namespace {

struct CFoundCheckmark {
    CSRect Rect;
    TCheckmarkType Type;
    int Quality;

    // Compares rectangle, type and quality, so an expected list checks all three at once. As
    // friends, this and PrintTo are found by argument-dependent lookup from within GoogleTest.
    friend bool operator==(const CFoundCheckmark&, const CFoundCheckmark&) = default;
    friend void PrintTo(const CFoundCheckmark& mark, std::ostream* out)
    {
        PrintTo(mark.Rect, out);
        *out << " type " << static_cast<int>(mark.Type) << " quality " << mark.Quality;
    }
};

using CFound = std::vector<CFoundCheckmark>;

// Copies the values in list order, so the result does not depend on the life of the list.
CFound Describe(const CCheckmarksList& list)
{
    CFound found;
    for (const CCheckmarkListNode& node : list)
        found.push_back({node.Rect(), node->Type(), node->Quality()});
    return found;
}

class CheckmarksClassicDetectorTest : public CCallFrameTest {
protected:
    CTestPage page{1200, 800};
    // The separators are empty but not null, since detect() dereferences them. With none set, no
    // frame can be assembled from rule pieces.
    Korv::CPtr<CBlackSeparators> horizontal = Korv::MakeObject<CBlackSeparators>();
    Korv::CPtr<CBlackSeparators> vertical = Korv::MakeObject<CBlackSeparators>();
    // Null unless a test sets it: the detector has to work without words.
    Korv::CPtr<CWordFragments> words;
    bool allowSeparateWords = false;

    // Squares first, then rounds. The word fragments are those of the components unless given.
    CFound detect(const CWordFragments* fragments = nullptr)
    {
        const CMarksPage marks(page);
        CCheckmarksList squares;
        CCheckmarksList rounds;
        // Takes the same components both as those of the page and as the candidates. The fragments
        // come in as a raw pointer, so the caller must keep them alive during the call.
        CCheckmarksClassicDetector(marks.Image(), marks.Raster(), allowSeparateWords)
            .Detect(*horizontal, *vertical, marks.Components(), marks.Components(),
                fragments != nullptr ? *fragments : marks.Fragments(), words, squares, rounds);
        CFound found = Describe(squares);
        const CFound round = Describe(rounds);
        found.insert(found.end(), round.begin(), round.end());
        return found;
    }
};

TEST_F(CheckmarksClassicDetectorTest, FramesOfAQuarterToHalfAnInchAreSquares)
{
    // 25 and 150 pixels are the smallest and largest sides accepted. The loop below takes one
    // pixel less and one pixel more, and finds nothing.
    for (const int side : {25, 50, 150}) {
        page = CTestPage(1200, 800).Frame({300, 300, 300 + side, 300 + side}, 3);
        EXPECT_EQ(detect(), (CFound{{{300, 300, 300 + side, 300 + side}, TCheckmarkType::Square, 1024}})) << side;
    }
    for (const int side : {24, 151}) {
        page = CTestPage(1200, 800).Frame({300, 300, 300 + side, 300 + side}, 3);
        EXPECT_EQ(detect(), CFound{}) << side;
    }
    page = CTestPage(1200, 800).Fill({300, 300, 350, 350});
    EXPECT_EQ(detect(), CFound{}) << "a solid square";
}

TEST_F(CheckmarksClassicDetectorTest, RingsAndDiscsAreRounds)
{
    page.Ring({300, 300, 350, 350}, 3);
    EXPECT_EQ(detect(), (CFound{{{300, 300, 350, 350}, TCheckmarkType::Round, 1024}}));

    page = CTestPage(1200, 800).Disc({300, 300, 340, 340});
    // A filled disc counts as a round mark too, but with half the quality of a ring.
    EXPECT_EQ(detect(), (CFound{{{300, 300, 340, 340}, TCheckmarkType::Round, 512}}));
}

TEST_F(CheckmarksClassicDetectorTest, InkOfTheSameFragmentCloserThanThreePointsRemovesTheMark)
{
    const CSRect box(300, 300, 350, 350);
    page.Frame(box, 3);
    // The distance is the gap between the right edge of the box, 350, and the left edge of the
    // letter. A gap of 11 pixels loses the mark and one of 12 keeps it.
    for (const auto& [distance, isKept] : {std::pair{11, false}, std::pair{12, true}}) {
        const CSRect letter(350 + distance, 320, 370 + distance, 350);
        // The page lasts through both rounds, so the letter of the first must be erased, or it
        // would still be there at the shorter distance.
        page.Erase({351, 300, 500, 360}).Fill(letter);
        // The frame and the letter are one fragment, as a word builder may make them.
        const CMarksPage marks(page);
        const auto fragment = MakeWord(box | letter);
        fragment->RasterInfo()->AddComponent(marks.ComponentAt(letter.Center()));
        // The function ignores its rectangle. The list of one box serves only to put the fragment
        // into the container once.
        const auto fragments = ContainerOf([&](const CSRect&) { return fragment; }, {box});
        EXPECT_EQ(detect(fragments).size(), isKept ? 1u : 0u) << distance;
    }
}

TEST_F(CheckmarksClassicDetectorTest, InkOfASeparateWordSparesTheMarkWhenWordsStandApart)
{
    const CSRect box(300, 300, 350, 350);
    const CSRect letter(355, 320, 375, 350);
    // The gap is 5 pixels, close enough to remove the mark unless the letter counts as a separate
    // word.
    page.Frame(box, 3).Fill(letter);
    const CMarksPage marks(page);
    const auto fragment = MakeWord(box | letter);
    fragment->RasterInfo()->AddComponent(marks.ComponentAt(letter.Center()));
    const auto fragments = ContainerOf([&](const CSRect&) { return fragment; }, {box});

    EXPECT_TRUE(detect(fragments).empty());
    allowSeparateWords = true;
    // The word covers just the letter and starts 5 pixels right of the frame. The last case widens
    // it over the box, and the mark is lost again although separate words are allowed.
    words = MakeWords({letter});
    EXPECT_EQ(detect(fragments).size(), 1u);
    words = MakeWords({box | letter});
    EXPECT_TRUE(detect(fragments).empty()) << "the word reaches the mark";
}

TEST_F(CheckmarksClassicDetectorTest, FramesAreAssembledFromRulePieces)
{
    // A row of two boxes, and a rule too long to be a side.
    const std::vector<CSRect> boxes{{300, 300, 360, 360}, {400, 302, 460, 362}};
    // The long rule goes in first because only it still has to be drawn after the loop; the frames
    // already draw the other pieces.
    std::vector<CSRect> horizontalPieces{{100, 500, 400, 503}};
    std::vector<CSRect> verticalPieces;
    // A frame 3 pixels thick gives four pieces that overlap in its corners. The second box sits 2
    // pixels lower than the first, so the row is not perfectly level.
    for (const CSRect& box : boxes) {
        page.Frame(box, 3);
        horizontalPieces.push_back({box.Left, box.Top, box.Right, box.Top + 3});
        horizontalPieces.push_back({box.Left, box.Bottom - 3, box.Right, box.Bottom});
        verticalPieces.push_back({box.Left, box.Top, box.Left + 3, box.Bottom});
        verticalPieces.push_back({box.Right - 3, box.Top, box.Right, box.Bottom});
    }
    page.Fill(horizontalPieces.front());
    horizontal = ContainerOf(MakeBlackSeparator, horizontalPieces);
    vertical = ContainerOf(MakeBlackSeparator, verticalPieces);
    // No candidate components: the frames come from the pieces alone.
    const CMarksPage marks(page);
    CCheckmarksList squares;
    CCheckmarksList rounds;
    const auto none = Korv::MakeObject<CRasterComponents>();
    // The third component argument of Detect is the list of all components, and the fourth the
    // candidates, here empty.
    CCheckmarksClassicDetector(marks.Image(), marks.Raster(), false)
        .Detect(*horizontal, *vertical, marks.Components(), *none, CWordFragments(), nullptr, squares, rounds);
    ASSERT_EQ(Describe(squares),
        (CFound{{boxes[0], TCheckmarkType::Square, 1024}, {boxes[1], TCheckmarkType::Square, 1024}}));
    // Although it was assembled from separators, the mark is still linked to the component of the
    // drawn frame.
    EXPECT_EQ(squares.First()->Object().Components().size(), 1u) << "the frame's component";
    EXPECT_TRUE(rounds.IsEmpty());
}

TEST_F(CheckmarksClassicDetectorTest, OnlyFramesFoundAmongComponentsKeepTheirFragmentsFromTheRoundSearch)
{
    const CSRect box(300, 300, 400, 400);
    const CSRect ring(330, 330, 370, 370);
    page.Frame(box, 3).Ring(ring, 3);
    const CFoundCheckmark square{box, TCheckmarkType::Square, 1024};
    // The ring lies inside the frame, and a frame found among the components takes its fragment
    // out of the search for rounds, so only the square is reported.
    EXPECT_EQ(detect(), CFound{square});

    horizontal = ContainerOf(MakeBlackSeparator, {{300, 300, 400, 303}, {300, 397, 400, 400}});
    vertical = ContainerOf(MakeBlackSeparator, {{300, 300, 303, 400}, {397, 300, 400, 400}});
    const CMarksPage marks(page);
    CCheckmarksList squares;
    CCheckmarksList rounds;
    // With no candidate components the same frame is found through its four separators, and the
    // fragment stays open to the search for rounds.
    CCheckmarksClassicDetector(marks.Image(), marks.Raster(), false)
        .Detect(*horizontal, *vertical, marks.Components(), CRasterComponents(), marks.Fragments(), nullptr, squares,
            rounds);
    EXPECT_EQ(Describe(squares), CFound{square});
    EXPECT_EQ(Describe(rounds), (CFound{{ring, TCheckmarkType::Round, 1024}})) << "a square and a round on one spot";
}

TEST_F(CheckmarksClassicDetectorTest, ACheckboxCharacterReplacesTheFrameItCovers)
{
    const CSRect box(300, 300, 350, 350);
    page.Frame(box, 3);
    CInMemoryXTextRun run;
    run.Chars.push_back({.Code = u'\u2612'});
    // The word starts one pixel right of and below the frame, so the rectangle in the result tells
    // which of the two was kept.
    auto word = MakePooled<CWordFragment>(CSRect(301, 301, 350, 350));
    word->SetXInfo(CreateXObjectInfo(CXTextRunInfos{MakePooled<CXTextRunObjectInfo>(run, 0, 1)}));
    words = Korv::MakeObject<CWordFragments>();
    words->Add(word);
    EXPECT_EQ(detect(), (CFound{{{301, 301, 350, 350}, TCheckmarkType::Square, 1024}}));
}

TEST_F(CheckmarksClassicDetectorTest, OfTwoDuplicatesTheBetterOrTheLaterStays)
{
    using CMarks = std::vector<std::pair<CSRect, int>>;
    const auto removeDuplicates = [](const CMarks& marks) {
        CCheckmarksList list;
        for (const auto& [rect, quality] : marks)
            list.AddLast(CreateCheckmarkNode({.Rect = rect, .Quality = CQuality(quality)}));
        // Works on the list in place, so the marks that are left are read back from the same list.
        CCheckmarksClassicDetector::RemoveDuplicateCheckmarks(list);
        CMarks kept;
        for (const CCheckmarkListNode& node : list)
            kept.emplace_back(node.Rect(), node->Quality());
        return kept;
    };
    const CSRect box(0, 0, 50, 50);
    const CSRect apart(200, 0, 250, 50);
    // The mark after the first goes as its duplicate, and then the first as the duplicate of a better one.
    EXPECT_EQ(
        removeDuplicates({{box, 900}, {box, 800}, {box, 1000}, {apart, 700}}), (CMarks{{box, 1000}, {apart, 700}}));
    const CSRect shifted(4, 4, 54, 54);
    // The boxes share 46 * 46 = 2116 of 2500 pixels, about 85 %, so they are duplicates. At equal
    // quality the later one stays.
    EXPECT_EQ(removeDuplicates({{box, 900}, {shifted, 900}}), (CMarks{{shifted, 900}}));
    // 40 of the 50 columns in common are 8/10 of the smaller area, which is not more.
    EXPECT_EQ(removeDuplicates({{box, 900}, {{10, 0, 60, 50}, 800}}).size(), 2u);
    // One more common column makes 41 of 50, or 82 %, which is over the limit, and the better mark
    // stays even though it comes first.
    EXPECT_EQ(removeDuplicates({{box, 900}, {{9, 0, 59, 50}, 800}}), (CMarks{{box, 900}}));
}

TEST_F(CheckmarksClassicDetectorTest, APageOfTextHasNoCheckmarks)
{
    std::vector<CSRect> printed;
    for (int line = 0; line < 8; ++line) {
        // The rectangles of the printed words are collected because the fragments passed to the
        // detector are built from them, not from single components.
        const std::vector<CSRect> words =
            page.Text({50, 80 + 80 * line}, "Quod erat demonstrandum: boxes, domes and loops.", {.Points = 14});
        printed.insert(printed.end(), words.begin(), words.end());
    }
    EXPECT_EQ(detect(CMarksPage(page).WordFragments(printed)), CFound{});
}

} // namespace
} // namespace Pagora::Testing
