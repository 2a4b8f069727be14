#include "ObjectsExtraction/Src/BornDigital/XRasterImagesExtractor.h"

#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace ::testing;

// The host objects that an image was made from, in the order in which they were joined.
std::vector<const IXImageObject*> objectsOf(const CXRasterImage& image)
{
    std::vector<const IXImageObject*> objects;
    for (const CXRasterImageObjectInfo* info : image.Infos)
        objects.push_back(&info->Object());
    return objects;
}

class CXRasterImagesExtractorTest : public CXContentTest {
protected:
    CXArray<CXRasterImage> extract(TXMode mode) const
    {
        CXArray<CXRasterImage> images;
        CXRasterImagesExtractor(Context(mode), words).Extract(images);
        return images;
    }
};

TEST_F(CXRasterImagesExtractorTest, PiecesOfOnePictureAreOneImage)
{
    // Three strips that touch, and a copy of the first one.
    std::vector<const IXImageObject*> objects;
    for (const Korv::CRect& strip : {Korv::CRect(300, 500, 900, 600), Korv::CRect(300, 600, 900, 700),
             Korv::CRect(300, 700, 900, 800), Korv::CRect(300, 500, 900, 600)})
        objects.push_back(&content->AddImage(strip));
    const CXArray<CXRasterImage> images = extract(TXMode::Strict);
    ASSERT_THAT(RectsOf(images), ElementsAre(CSRect(300, 500, 900, 800)));
    EXPECT_EQ(images[0]->OwnRegion(), nullptr);
    // The copy is joined first, before any neighbour.
    EXPECT_THAT(objectsOf(*images[0]), ElementsAre(objects[0], objects[3], objects[1], objects[2]));
}

// Two images of one column (or row) that overlap are joined before any neighbour is looked at, so that a neighbour
// that would fit the first of them alone stays apart.
TEST_F(CXRasterImagesExtractorTest, OverlappingImagesOfOneColumnOrRowAreDuplicates)
{
    for (const bool isTransposed : {false, true}) {
        content->ImageObjects = nullptr;
        const auto along = [&](const Korv::CRect& rect) { return isTransposed ? rect.Transposed() : rect; };
        // Beside the first and as tall: with it alone, the neighbour would fill their bounds; with both, five sixths.
        const IXImageObject& neighbour = content->AddImage(along({700, 500, 1100, 900}));
        const IXImageObject& first = content->AddImage(along({300, 500, 700, 900}));
        const IXImageObject& second = content->AddImage(along({300, 700, 700, 1100}));
        const CXArray<CXRasterImage> images = extract(TXMode::Strict);
        ASSERT_THAT(
            RectsOf(images), ElementsAre(CSRect(along({700, 500, 1100, 900})), CSRect(along({300, 500, 700, 1100}))))
            << isTransposed;
        EXPECT_THAT(objectsOf(*images[0]), ElementsAre(&neighbour));
        EXPECT_THAT(objectsOf(*images[1]), ElementsAre(&first, &second)) << isTransposed;
    }
}

TEST_F(CXRasterImagesExtractorTest, NeighboursJoinWhenTheyFillNineTenthsOfTheirBounds)
{
    // Beside a picture of 400 x 400, a piece 400 wide that touches it or overlaps it by 50: at a height of 320 the pair
    // fills exactly nine tenths of its bounds, and what the two share counts once.
    struct CCase {
        Korv::CRect Piece;
        size_t ImageCount;
    };
    for (const auto& [piece, imageCount] : {CCase{{700, 500, 1100, 819}, 2}, CCase{{700, 500, 1100, 820}, 1},
             CCase{{700, 500, 1100, 821}, 1}, CCase{{650, 500, 1100, 819}, 2}, CCase{{650, 500, 1100, 820}, 1}}) {
        content->ImageObjects = nullptr;
        content->AddImage({300, 500, 700, 900});
        content->AddImage(piece);
        const CXArray<CXRasterImage> images = extract(TXMode::Strict);
        ASSERT_THAT(images, SizeIs(imageCount)) << piece.Left << " " << piece.Bottom;
        if (imageCount == 1) {
            EXPECT_EQ(images[0]->Rect(), CSRect(300, 500, 1100, 900));
            ASSERT_NE(images[0]->OwnRegion(), nullptr);
            EXPECT_EQ(images[0]->OwnRegion()->GetArea(), 400 * 400 + (1100 - 700) * (piece.Bottom - 500));
        }
    }
}

// However much of their bounds they fill, pieces that meet only at a corner are not one picture; a shared edge of one
// pixel is enough.
TEST_F(CXRasterImagesExtractorTest, NeighboursThatMeetAtACornerStayApart)
{
    struct CCase {
        Korv::CRect Piece;
        size_t ImageCount;
    };
    for (const auto& [piece, imageCount] :
        {CCase{{1300, 1500, 1310, 1510}, 2}, CCase{{290, 490, 300, 500}, 2}, CCase{{1300, 490, 1310, 500}, 2},
            CCase{{1300, 1499, 1310, 1509}, 1}, CCase{{1299, 1500, 1309, 1510}, 1}}) {
        content->ImageObjects = nullptr;
        content->AddImage({300, 500, 1300, 1500});
        content->AddImage(piece);
        EXPECT_THAT(extract(TXMode::Strict), SizeIs(imageCount)) << piece.Left << " " << piece.Top;
    }
}

TEST_F(CXRasterImagesExtractorTest, AnLShapedPairIsOnePictureOnlyUnderTextWithoutTheRaster)
{
    content->AddImage({301, 501, 401, 901});
    content->AddImage({401, 801, 801, 901});
    AddWord({301, 501, 401, 601});
    AddWord({501, 801, 701, 901});
    // In the bounds of the pair, but on neither piece.
    AddWord({601, 601, 701, 701});
    EXPECT_THAT(extract(TXMode::Loose), SizeIs(2)) << "the pair fills less than nine tenths of its bounds";

    const CXArray<CXRasterImage> images = extract(TXMode::OnlyX);
    ASSERT_THAT(RectsOf(images), ElementsAre(CSRect(301, 501, 801, 901)));
    const CXRasterImage& picture = *images[0];
    ASSERT_NE(picture.OwnRegion(), nullptr);
    EXPECT_EQ(picture.OwnRegion()->GetArea(), 2 * 100 * 400);
    EXPECT_EQ(picture.TextArea, 100 * 100 + 200 * 100);

    // Each side rounds outwards, and the halves overlap where the arms meet.
    const Korv::CPtr<CXRasterImage> half = picture.Stretch({1, 2});
    EXPECT_EQ(half->Rect(), CSRect(150, 250, 401, 451));
    ASSERT_NE(half->OwnRegion(), nullptr);
    EXPECT_THAT(
        half->OwnRegion()->GetRects(), ElementsAre(Korv::CRect(150, 250, 201, 400), Korv::CRect(150, 400, 401, 451)));
    EXPECT_EQ(half->TextArea, picture.TextArea);
}

TEST_F(CXRasterImagesExtractorTest, APictureIsABackgroundOfTextBeyondASixteenthCovered)
{
    // Two pictures of 400 x 400, far apart, each under a word that reaches beyond it: only what lies on the picture
    // counts, and a sixteenth of the picture is 100 x 100.
    content->AddImage({300, 500, 700, 900});
    content->AddImage({1300, 500, 1700, 900});
    AddWord({200, 500, 400, 600});
    AddWord({1200, 500, 1401, 600});
    const CXArray<CXRasterImage> images = extract(TXMode::OnlyX);
    ASSERT_THAT(RectsOf(images), ElementsAre(CSRect(300, 500, 700, 900), CSRect(1300, 500, 1700, 900)));
    EXPECT_EQ(images[0]->TextArea, 100 * 100);
    EXPECT_FALSE(images[0]->IsTextCovered());
    EXPECT_EQ(images[1]->TextArea, 101 * 100);
    EXPECT_TRUE(images[1]->IsTextCovered());
}

TEST_F(CXRasterImagesExtractorTest, PicturesAndShadingsAreCutToTheProcessedRegion)
{
    region->SetRect({0, 0, 1000, 1000});
    content->AddImage({900, 900, 1200, 1100});
    content->AddImage({1500, 1500, 1600, 1600});
    EXPECT_THAT(RectsOf(extract(TXMode::Strict)), ElementsAre(CSRect(900, 900, 1000, 1000)));

    CXArray<CXShadingImage> shadings;
    for (const Korv::CRect& rect : {Korv::CRect(-100, 200, 300, 400), Korv::CRect(1000, 0, 1100, 100)})
        ConvertXShadingImage(Context(TXMode::Strict), content->AddShading(rect), shadings);
    EXPECT_THAT(RectsOf(shadings), ElementsAre(CSRect(0, 200, 300, 400)));
}

} // namespace
} // namespace Pagora::Testing
