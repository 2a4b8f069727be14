/*
 * Checks how a session removes black rules from a page image, joins pieces of rules handed in by
 * the host, and finds unrated low-level separators. Each test draws its own page or builds its own
 * pieces, then compares exact rectangles and ink counts.
 */
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

using SessionBlackSeparators = CModuleTest;

TEST_F(SessionBlackSeparators, RemovalTakesRulesAndLeavesDashesAndBlocks)
{
    const CSRect dash(100, 200, 140, 206), square(400, 200, 600, 400);
    CTestPage page(1400, 500);
    page.Fill({100, 100, 1300, 106}).Fill(dash).Fill(square);
    const auto cleaned = session->RemoveBlackSeparators(page.BWImage());
    // The 1200 x 6 rule must go completely, and what is left is 40 x 6 = 240 pixels of dash plus
    // 200 x 200 = 40000 of square. One pixel more or less fails.
    EXPECT_EQ(CountBlackPixels(*cleaned), dash.Area() + square.Area());
    EXPECT_NE(session->RemoveBlackSeparators(cleaned), cleaned);
}

TEST_F(SessionBlackSeparators, PiecesJoinByTheHostsLimits)
{
    const auto limits = extraction->CreateBlackSeparatorsBuilderingParams();
    limits->SetMaxShift(1);
    limits->SetMaxGap(3);
    limits->SetMinLength(0);
    CWordFragments pieces;
    // The gaps are 12 pixels (100 to 112) and 13 pixels (212 to 225). At 300 dpi the gap limit of
    // 3 falls between them, so the first two pieces join and the third stays alone.
    for (const int left : {0, 112, 225}) {
        const auto piece = Korv::MakeObject<CWordFragment>(CSRect(left, 50, left + 100, 53));
        piece->SetRasterInfo(Korv::MakeObject<CRasterObjectInfo>(CRasterProperties{.BlackPixelCount = 300}));
        pieces.Add(piece);
    }

    const auto built = session->BuildBlackSeparators(&pieces, 300, limits);
    ASSERT_EQ(built->Size(), 2);
    EXPECT_EQ(built->GetAt(0)->Rect(), CSRect(0, 50, 212, 53));
    EXPECT_EQ(built->GetAt(0)->Properties().BlackPixelCount, 600);
    // The joined separator sums the ink of its pieces, 300 + 300, without writing to the host's
    // own objects.
    EXPECT_EQ(pieces.GetAt(0)->Properties().BlackPixelCount, 300);
    EXPECT_THROW(session->BuildBlackSeparators(nullptr, 300, limits), Korv::CInternalError);
    EXPECT_THROW(session->BuildBlackSeparators(&pieces, 300, nullptr), Korv::CInternalError);
}

TEST_F(SessionBlackSeparators, LowLevelSeparatorsAreUnratedAndKeepTheirShape)
{
    CTestPage page(400, 800);
    // Three abutting strips, each shifted by one pixel, make one stroke of 4 x 600 = 2400 black
    // pixels in a 6 x 600 box. The region must keep that stepped shape, hence the area check
    // below. The flat bar is not vertical and must not be reported.
    page.Fill({100, 100, 104, 400}).Fill({101, 400, 105, 500}).Fill({102, 500, 106, 700}).Fill({200, 100, 350, 103});
    auto& privateSession = dynamic_cast<IObjectsExtractionSessionPrivate&>(*session);
    const auto found = privateSession.ExtractLowLevelBlackSeparators(page.BWImage(), TOrientation::Vertical);
    ASSERT_EQ(found->Size(), 1);
    EXPECT_TRUE(found->GetAt(0)->IsVertical());
    EXPECT_EQ(found->GetAt(0)->Quality(), UndefinedQuality);
    EXPECT_EQ(found->GetAt(0)->Rect(), CSRect(100, 100, 106, 700));
    EXPECT_LT(found->GetAt(0)->GetRegion()->GetArea(), found->GetAt(0)->Rect().Area());
}

} // namespace
} // namespace Pagora::Testing
