/*
 * Checks two results of the extraction: texture areas, which come from regions supplied with the
 * page and are brought to the working frame, and faces, which are sought with and without a colour
 * image. The texture tests collect regions in the fixture first and then extract from a page
 * object that hands them over.
 */
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"
#include "Toolset/Images/Regions.h"

namespace Pagora::Testing {
namespace {

using namespace ::testing;

// A page that comes with texture regions, in page pixels.
class CTexturedPage : public CPlainPageImage {
public:
    // The parameter hides the member of the same name, so the move takes from the parameter.
    CTexturedPage(Korv::CPtr<const IPreprocessingImage> images, Korv::CPtr<ITextureRegions> regions) :
        CPlainPageImage(std::move(images)), regions(std::move(regions))
    {}
    const ITextureRegions* GetTextureRegions() override { return regions; }

private:
    Korv::CPtr<ITextureRegions> regions;
};

class AreasAndFaces : public CPipelineTest {
protected:
    Korv::CPtr<ITextureRegions> textures = CreatePageRegions<ITextureRegion>();

    void addTexture(const std::vector<CSRect>& rects, int kind, int inverted)
    {
        const auto texture = CreatePageRegion<ITextureRegion>();
        texture->SetRegion(*MakeRegion(rects));
        texture->SetKind(kind);
        texture->SetInverted(inverted);
        AppendRegion(*textures, texture);
    }
    // Replaces the fixture's image set and shares its textures with the page, so addTexture has to
    // come first.
    Korv::CPtr<IExtractedObjects> extractTextured(const CTestPage& page)
    {
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        return MakeExtractedObjects(*Korv::MakeObject<CTexturedPage>(images, textures), nullptr, nullptr, 0, *params);
    }
};

TEST_F(AreasAndFaces, TextureAreasAreTheRegionsOfThePageInTheWorkingFrame)
{
    addTexture({{100, 100, 901, 501}}, 2, 1);
    // The two rectangles form a stepped shape, so the area needs a region of its own besides its
    // bounding rectangle; a plain rectangle does not.
    addTexture({{100, 1000, 400, 1200}, {400, 1100, 700, 1300}}, 0, 0);
    // Starts at x = 3000, beyond the page's width of 2480, and so yields no area.
    addTexture({{3000, 100, 3400, 500}}, 1, 0);
    params->SetFastMode(true);
    const auto result = extractTextured(CTestPage(2480, 1600));
    // The expected rectangles rest on this halving: 901 becomes 450.5 and is rounded up to 451.
    ASSERT_EQ(result->GetReductionLevel(), 1);

    const CTextureAreas& areas = *result->GetTextureAreas();
    ASSERT_EQ(areas.Size(), 2);
    // Scaled outwards, so that no textured pixel is lost.
    EXPECT_EQ(areas.GetAt(0)->Rect(), CSRect(50, 50, 451, 251));
    EXPECT_EQ(areas.GetAt(0)->OwnRegion(), nullptr);
    EXPECT_EQ(areas.GetAt(0)->Kind(), 2);
    EXPECT_TRUE(areas.GetAt(0)->IsInverted());
    EXPECT_EQ(areas.GetAt(1)->Rect(), CSRect(50, 500, 350, 650));
    ASSERT_NE(areas.GetAt(1)->OwnRegion(), nullptr);
    EXPECT_FALSE(areas.GetAt(1)->IsInverted());
}

TEST_F(AreasAndFaces, FacesAreSoughtOnTheColourImageOrElseOnThePage)
{
    const CTestPage page(1200, 900);
    // Nothing is drawn on the page, so both sources have to give an empty result.
    for (const bool hasColour : {false, true}) {
        images = Korv::MakeObject<CImageSet>(page.BWImage());
        if (hasColour)
            images->ColorImage = page.ColorImage();
        const auto result = Extract();
        EXPECT_THAT(RectsIn(result->GetFaces()), IsEmpty());
        // A second request returns the same container instead of a new one.
        EXPECT_EQ(result->GetFaces(), result->GetFaces());
    }
}

} // namespace
} // namespace Pagora::Testing
