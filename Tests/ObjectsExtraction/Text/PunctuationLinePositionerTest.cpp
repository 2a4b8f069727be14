/*
 * Checks the kind, zone and quality that CPunctuationLinePositioner gives a mark, judged against a
 * line's band from 100 to 140. Each table case goes through check(), which builds the mark from
 * its pieces and asks for its position, in both orientations. A last test tries very low bands,
 * where only the absence of exceptions counts.
 */
#include "ObjectsExtraction/Src/Text/PunctuationLinePositioner.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/TestObjects.h"

namespace Pagora::Testing {
namespace {

using CPunctuationLinePositionerTest = CCallFrameTest;
using Kind = TPunctuationKind;
using Zone = TPunctuationZone;

struct CCase {
    const char* Name;
    std::vector<CSRect> Pieces;
    TPunctuationKind Kind;
    TPunctuationZone Zone;
    int Quality;
    TPunctuationMargins Margins = TPunctuationMargins::Wide;
};

void check(const CCase& test, TOrientation orientation)
{
    SCOPED_TRACE(test.Name);
    const auto mark = CreateWordFragmentNode(false, orientation);
    for (const CSRect& piece : test.Pieces) {
        // Pieces are written with X along the line and Y across it; FromRanges turns them for
        // vertical text.
        const auto component = MakeComponent(CSRect::FromRanges(orientation, piece.Columns(), piece.Rows()));
        MergeWordFragments(*mark, *CreateWordFragmentNodeFromComponent(*component, orientation));
    }
    // Not simply handed back: marks of a known shape in a good place are expected to reach 1024,
    // and the one of no known shape gets 400, half of this.
    mark->Object().SetPunctuationQuality(CQuality(800));

    const CPunctuationPosition position =
        CPunctuationLinePositioner::Position({100, 140}, mark->Object(), orientation, test.Margins);
    EXPECT_EQ(position.Kind, test.Kind);
    EXPECT_EQ(position.Zone, test.Zone);
    EXPECT_EQ(position.Quality, test.Quality);
}

TEST_F(CPunctuationLinePositionerTest, NamesAMarkByItsShapeAndPlaceInEitherOrientation)
{
    // The tied dot is centred on 120, the very middle of the band. The wide margins accept an
    // apostrophe starting 12 above the band, whereas the tight ones refuse a dot starting 6 above
    // it, though it reaches 2 rows inside.
    const CCase cases[] = {
        {"full stop", {{0, 132, 8, 140}}, Kind::SquareDot, Zone::Base, 1024},
        {"a tie goes to the upper zone", {{0, 116, 8, 124}}, Kind::SquareDot, Zone::Upper, 1024},
        {"comma", {{0, 134, 6, 148}}, Kind::LowMark, Zone::Base, 1024},
        {"apostrophe", {{0, 88, 6, 102}}, Kind::HighMark, Zone::Upper, 1024},
        {"double quote", {{0, 88, 6, 102}, {8, 88, 14, 102}}, Kind::Dot, Zone::Upper, 1024},
        {"dash", {{0, 118, 20, 123}}, Kind::Dash, Zone::Middle, 1024},
        {"short hyphen", {{0, 118, 10, 123}}, Kind::Dash, Zone::Middle, 614},
        {"no known shape", {{0, 105, 3, 135}}, Kind::None, Zone::Middle, 400},
        {"nothing fits", {{0, 100, 3, 200}}, Kind::None, Zone::Upper, 0},
        {"far above", {{0, 39, 8, 47}}, Kind::None, Zone::Outside, 0},
        {"below", {{0, 151, 8, 159}}, Kind::None, Zone::Outside, 0},
        {"above tight margins", {{0, 94, 8, 102}}, Kind::None, Zone::Outside, 0, TPunctuationMargins::Tight},
    };
    for (const TOrientation orientation : BothOrientations) {
        for (const CCase& test : cases)
            check(test, orientation);
    }
    check({"colon", {{0, 108, 7, 115}, {0, 133, 7, 140}}, Kind::Colon, Zone::Middle, 1024}, TOrientation::Horizontal);
}

TEST_F(CPunctuationLinePositionerTest, CopesWithTinyBands)
{
    const auto speck = MakeWord({0, 10, 1, 11});
    // Height 0 gives an empty band, and at the next few heights a fraction of the band can round
    // down to nothing.
    for (int height = 0; height < 12; ++height) {
        EXPECT_NO_THROW(CPunctuationLinePositioner::Position(
            {10, 10 + height}, *speck, TOrientation::Horizontal, TPunctuationMargins::Wide));
    }
}

} // namespace
} // namespace Pagora::Testing
