/*
 * Checks how checkmark nodes are built from candidates, and how checkbox characters are found in
 * the text runs attached to word fragments. Both work on hand-made objects, with no page drawn.
 */
#include "ObjectsExtraction/Src/Marks/CheckmarkNodes.h"

#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

namespace Pagora::Testing {
namespace {

class CheckmarkNodesTest : public CCallFrameTest {};

TEST_F(CheckmarkNodesTest, ANodeSumsTheComponentsOfItsMark)
{
    const CCheckmarkListNode::CPtr empty = CreateCheckmarkNode({1, 2, 3, 4}, {}, TCheckmarkType::Round);
    EXPECT_EQ(empty->Rect(), CSRect(1, 2, 3, 4));
    EXPECT_EQ(empty->Object().Type(), TCheckmarkType::Round);
    // With no components there is nothing to judge, so the quality stays undefined, yet the raster
    // info must exist so that the properties can be read.
    EXPECT_FALSE(empty->Object().Quality().IsDefined());
    ASSERT_NE(empty->Object().RasterInfo(), nullptr);
    EXPECT_EQ(empty->Object().Properties(), CRasterProperties()) << "no pixels, both maxima 1";

    CCheckmarkCandidate candidate{.Rect = {0, 0, 20, 10}, .Quality = CQuality(700)};
    candidate.Components = {MakeComponent({0, 0, 10, 10}), MakeComponent({12, 0, 20, 10})};
    const CCheckmarkListNode::CPtr node = CreateCheckmarkNode(candidate);
    EXPECT_EQ(node->Object().Quality(), 700);
    // The components cover 10 * 10 = 100 and 8 * 10 = 80 pixels. The gap between them, columns 10
    // and 11, is in the rectangle but not in the sum.
    EXPECT_EQ(node->Object().Properties().BlackPixelCount, 180);
    EXPECT_EQ(node->Object().Components().size(), 2u);
}

TEST_F(CheckmarkNodesTest, AFragmentOfOneCheckboxCharacterIsFoundOnceForEachSuchRun)
{
    const auto runOf = [](std::u16string_view text) {
        auto run = Korv::MakeObject<CInMemoryXTextRun>();
        for (const char16_t code : text)
            run->Chars.push_back({.Code = code});
        return run;
    };
    const auto ballot = runOf(u"\u2610");
    const auto crossed = runOf(u"\u2612");
    const auto pair = runOf(u"\u2610\u2610");
    const auto letter = runOf(u"x");
    const auto unknown = runOf(u"\uFFFD");
    const auto words = Korv::MakeObject<CWordFragments>();
    // Gives the fragment one text info for each run, covering all of its characters.
    const auto addWord = [&](const CSRect& rect, const std::vector<const CInMemoryXTextRun*>& runs) {
        auto word = MakePooled<CWordFragment>(rect);
        CXTextRunInfos infos;
        for (const CInMemoryXTextRun* run : runs)
            infos.push_back(MakePooled<CXTextRunObjectInfo>(*run, 0, run->GetCharCount()));
        word->SetXInfo(CreateXObjectInfo(infos));
        words->Add(word);
    };
    addWord({0, 0, 30, 10}, {ballot});
    // Two boxes in a single run do not count, while the next fragment, with two runs of one box
    // each, is reported twice.
    addWord({0, 20, 30, 30}, {pair});
    addWord({0, 40, 30, 50}, {crossed, crossed});
    addWord({0, 60, 30, 70}, {letter, unknown});
    // A fragment with no text info attached must be passed over.
    words->Add(MakeWord({0, 80, 30, 90}));

    // The rectangle put in beforehand must be gone afterwards, which shows that the search
    // replaces the contents of the vector. With null words it leaves the vector empty.
    std::vector<CSRect> rects{{1, 1, 2, 2}};
    CXTextCheckmarksDetector(300).FindCheckboxCharacters(words, rects);
    EXPECT_EQ(rects, (std::vector<CSRect>{{0, 0, 30, 10}, {0, 40, 30, 50}, {0, 40, 30, 50}}));
    CXTextCheckmarksDetector(300).FindCheckboxCharacters(nullptr, rects);
    EXPECT_TRUE(rects.empty());
}

} // namespace
} // namespace Pagora::Testing
