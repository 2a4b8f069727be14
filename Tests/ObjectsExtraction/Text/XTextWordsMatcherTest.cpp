#include "ObjectsExtraction/Src/Text/XTextWordsMatcher.h"

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace ::testing;

// Born-digital words whose content is in the pixels of a 300 dpi page, matched with fragments at `resolution`.
class CXTextWordsMatcherTest : public CCallFrameTest {
protected:
    static constexpr int XResolution = 300;

    Korv::CPtr<CInMemoryXPageContent> content = Korv::MakeObject<CInMemoryXPageContent>();
    Korv::CPtr<CXTextWords> xWords = Korv::MakeObject<CXTextWords>();
    const Korv::CPtr<const Image::ICoordinatesConverter> converter =
        Korv::CreateObject<Image::ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator")
            ->CreateIdentity({2480, 3508});
    int resolution = XResolution;
    TTextGraphicsType script = TTextGraphicsType::Latin;

    // Its characters share the rect out evenly. The word's own rect is in the frame of the fragments.
    CXTextWord& addXWord(std::u16string_view text, const CSRect& rect)
    {
        const auto word = Korv::MakeObject<CXTextWord>(scaled(rect));
        CreateXTextRunObjectInfo(word->Runs, content->AddTextRun(text, rect.ToRect()), 0, std::ssize(text) - 1);
        xWords->Add(word);
        return *word;
    }

    // Given in the pixels of the content.
    CWordFragmentsList mark(const std::vector<CSRect>& rects) const
    {
        CWordFragmentsList fragments;
        for (const CSRect& rect : rects)
            fragments.AddLast(CreateWordFragmentNodeFromRect(scaled(rect), TOrientation::Horizontal, false));
        CXTextWordsMatcher(resolution).MarkWordFragmentsByXObjects(*xWords, script, *converter, XResolution, fragments);
        return fragments;
    }

    CSRect scaled(const CSRect& rect) const { return ScaleRectByRational(rect, {resolution, XResolution}); }
};

// The character ranges of each fragment's links, in order.
std::vector<std::vector<std::pair<int, int>>> rangesOf(const CWordFragmentsList& fragments)
{
    std::vector<std::vector<std::pair<int, int>>> ranges;
    for (const CWordFragmentListNode& node : fragments) {
        std::vector<std::pair<int, int>>& own = ranges.emplace_back();
        if (node->XInfo() != nullptr) {
            for (const CXTextRunObjectInfo* info : node->XInfo()->ObjectsOf<CXTextRunObjectInfo>())
                own.emplace_back(info->First(), info->End());
        }
    }
    return ranges;
}

TEST_F(CXTextWordsMatcherTest, TheDotOfAnIJoinsItsStem)
{
    // Stem 8 x 30, and its dot 8 x 8 above it, inside the one character.
    addXWord(u"i", {300, 490, 310, 545});
    EXPECT_THAT(RectsOf(mark({{301, 512, 309, 542}, {301, 500, 309, 508}})), ElementsAre(CSRect(301, 500, 309, 542)));
    EXPECT_THAT(RectsOf(mark({{301, 512, 309, 542}, {301, 497, 309, 505}})), SizeIs(2)) << "7 pixels apart";
    script = TTextGraphicsType::Thai;
    EXPECT_THAT(RectsOf(mark({{301, 512, 309, 542}, {301, 500, 309, 508}})), SizeIs(2)) << "where marks are letters";
}

TEST_F(CXTextWordsMatcherTest, AWordUnderSeveralFragmentsIsSharedOutAtAnyResolution)
{
    for (const int pageResolution : {300, 600}) {
        resolution = pageResolution;
        xWords = Korv::MakeObject<CXTextWords>();
        addXWord(u"abcd", {300, 500, 420, 540});
        const CWordFragmentsList fragments = mark({{301, 505, 359, 540}, {361, 505, 389, 540}, {391, 505, 419, 540}});
        EXPECT_THAT(
            rangesOf(fragments), ElementsAre(ElementsAre(Pair(0, 2)), ElementsAre(Pair(2, 3)), ElementsAre(Pair(3, 4))))
            << pageResolution;
        // The pieces die with the matching.
        for (const CWordFragmentListNode& node : fragments)
            EXPECT_EQ(node->XTextWord, nullptr);
    }
}

TEST_F(CXTextWordsMatcherTest, APieceLinksEachRunOnceWhateverTheWordsLinks)
{
    // One run "ab cd e", 20 pixels a character; the word links its pieces "ab", "cd" and "e" apart, as when the
    // blanks between them are too narrow to part them.
    const IXTextRun& run = content->AddTextRun(u"ab cd e", {300, 500, 440, 540});
    const auto word = Korv::MakeObject<CXTextWord>(CSRect(300, 500, 440, 540));
    for (const auto& [first, last] : {std::pair(0, 1), std::pair(3, 4), std::pair(6, 6)})
        CreateXTextRunObjectInfo(word->Runs, run, first, last);
    xWords->Add(word);
    EXPECT_THAT(rangesOf(mark({{301, 505, 399, 540}, {421, 505, 439, 540}})),
        ElementsAre(ElementsAre(Pair(0, 5)), ElementsAre(Pair(6, 7))));
}

TEST_F(CXTextWordsMatcherTest, APieceOfARunDrawnOutOfOrderLinksWhatItShows)
{
    // "ab cd" with "cd" drawn first, on the left; the word links "cd", then "ab".
    CInMemoryXTextRun& run = content->AddTextRun(u"ab cd", {300, 500, 400, 540});
    const int lefts[] = {340, 360, 380, 300, 320};
    for (size_t i = 0; i < run.Chars.size(); ++i)
        run.Chars[i].BoundingRect = run.Chars[i].VisibleRect = {lefts[i], 500, lefts[i] + 20, 540};
    const auto word = Korv::MakeObject<CXTextWord>(CSRect(300, 500, 380, 540));
    CreateXTextRunObjectInfo(word->Runs, run, 3, 4);
    CreateXTextRunObjectInfo(word->Runs, run, 0, 1);
    xWords->Add(word);
    // The first fragment shows "cda", the second "b".
    EXPECT_THAT(rangesOf(mark({{301, 505, 359, 540}, {361, 505, 379, 540}})),
        ElementsAre(ElementsAre(Pair(3, 5), Pair(0, 1)), ElementsAre(Pair(1, 2))));
}

TEST_F(CXTextWordsMatcherTest, AFragmentOverWordsOfOneLineTakesThemAll)
{
    CXTextWord& first = addXWord(u"ab", {300, 500, 360, 540});
    CXTextWord& second = addXWord(u"cd", {375, 500, 435, 540});
    first.BaseLine = second.BaseLine = 540;
    EXPECT_THAT(rangesOf(mark({{300, 502, 435, 540}})), ElementsAre(ElementsAre(Pair(0, 2), Pair(0, 2))));
    second.BaseLine = 538;
    EXPECT_THAT(rangesOf(mark({{300, 502, 435, 540}})), ElementsAre(IsEmpty()));
}

} // namespace
} // namespace Pagora::Testing
