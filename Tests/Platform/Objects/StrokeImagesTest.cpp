/*
 * Tests the images that pair run-length strokes with one record per stroke, either the component
 * that owns the stroke or its gradient strength. Small drawn pictures are turned into such images
 * and back, cut, stored and loaded, and the outcome is compared as text art and as lists of
 * strengths. The line storage below them is tested for stable addresses.
 */
#include "Platform/Image/ImageLines.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/GradientRleImage.h"
#include "Tests/Support/TestPage.h"

#include <gtest/gtest.h>

namespace Pagora {
namespace {

using namespace Testing;

// Joins the records of the lines from top to bottom, including the -1 that closes each line of the
// sample.
std::vector<int> strengthsOf(const CGradientRleImage& image)
{
    std::vector<int> strengths;
    for (int y = 0; y < image.GetData()->LineCount(); ++y) {
        for (const CGradientRleImageStrokeData record : image.GetData()->GetLine(y))
            strengths.push_back(record.Strength);
    }
    return strengths;
}

// The third pixel is painted over, so the top row starts with 10, 10, 15. Its strokes have the
// strengths 10 + 10 + 15 = 35 and 200 + 200 = 400.
Korv::CPtr<CGradientRleImage> sampleGradients()
{
    CTestPage picture(8, 3);
    picture.Ink(10).Fill({0, 0, 3, 1}).Ink(15).Fill({2, 0, 3, 1}).Ink(200).Fill({6, 0, 8, 1}).Fill({4, 2, 5, 3});
    return CGradientRleImage::FromImage(*picture.GrayImage());
}

TEST(StrokeDataLines, CommittedLinesNeverMove)
{
    CGradientRleImageData data;
    data.AddLine(std::vector<CGradientRleImageStrokeData>{{5}});
    const CGradientRleImageStrokeData* first = data.GetLine(0).data();
    for (int y = 1; y < 3000; ++y) {
        // Allocates more records than it uses: the pointer passed to CommitNextLine sets the end,
        // so each of these lines keeps two records.
        CGradientRleImageStrokeData* line = data.AllocNextLine(y + 2);
        line[0] = {y};
        data.CommitNextLine(line + 2);
    }
    EXPECT_EQ(data.GetLineRW(0).data(), first);
    EXPECT_EQ(data.GetLine(2999).size(), 2u);
    EXPECT_EQ(data.GetLine(2999)[0].Strength, 2999);
    EXPECT_THROW(data.GetLine(3000), Korv::CInternalError);
}

TEST(ExtendedRleImage, ShowsOnlyTheChosenComponents)
{
    const CArt art{"aaaa.b", "a....b", "a.cc.b"};
    const CRasterComponent components[4]{
        CRasterComponent(), CRasterComponent(), CRasterComponent(), CRasterComponent()};
    const auto image = ImageFromArt(art, 200);
    const auto data = Korv::MakeObject<CExtendedRleImageData>();
    for (int y = 0; y < 3; ++y) {
        std::vector<CExtendedRleImageStrokeData> owners;
        // Records must follow the order of the strokes in the line. The letter at a stroke's start
        // picks its owner, 'a' being component 0.
        for (const CRleStroke stroke : Image::CRleImageReader(*image).Line(y))
            owners.push_back({&components[art[y][stroke.Start] - 'a']});
        data->AddLine(owners);
    }
    const CExtendedRleImage page(image, data);

    // The window starts one row above the page and ends one column to its right, and both come out
    // blank. Component 2 is not chosen, so its "cc" disappears; component 3 owns no stroke.
    const auto cut = page.CreateImage({1, -1, 7, 3}, {&components[3], &components[1], &components[0]});
    EXPECT_EQ(ToArt(*cut), CArt({"......", "###.#.", "....#.", "....#."}));
    EXPECT_EQ(cut->GetInfo().HorizontalResolution, 200);
}

TEST(GradientRleImage, BecomesAPictureAndBack)
{
    const auto gradients = sampleGradients();
    EXPECT_EQ(ToArt(*gradients->GetImage()), CArt({"###...##", "........", "....#..."}));
    EXPECT_EQ(strengthsOf(*gradients), std::vector({35, 400, -1, -1, 200, -1}));

    const auto extremes = Korv::MakeObject<CGradientRleImageData>();
    extremes->AddLine(std::vector<CGradientRleImageStrokeData>{{0}, {35}, {9000}});
    // A stroke's strength is spread over its pixels: 35 over three gives 12 each after rounding.
    // Strength 0 still gives 1, as 0 is the background, and 9000 is capped at 255.
    const auto picture = CGradientRleImage(ImageFromArt({"#.###.#"}), extremes).CreateImage();
    const auto pixels = Image::CGrayImageReader(*picture).Line(0);
    EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.end()), std::vector({1, 0, 12, 12, 12, 0, 255}));
}

TEST(GradientRleImage, LoadsWhatWasStoredAndRefusesDamage)
{
    const auto stored = sampleGradients();
    auto archive = Korv::CArchive::ForStoring("gradients");
    stored->Serialize(archive);
    CGradientRleImage loaded;
    const auto load = [&](std::vector<uint8_t> bytes) {
        auto source = Korv::CArchive::ForLoading("gradients", std::move(bytes));
        loaded.Serialize(source);
    };
    const std::vector<uint8_t>& bytes = archive.Bytes();
    load(bytes);

    // Every shorter prefix, the empty one included, has to be refused.
    for (auto end = bytes.begin(); end != bytes.end(); ++end)
        EXPECT_THROW(load({bytes.begin(), end}), Korv::CCheckException);
    std::vector<uint8_t> overhanging = bytes;
    overhanging.end()[-6] = 9;
    EXPECT_THROW(load(overhanging), Korv::CCheckException);

    // The same object took part in the failed loads, so this also shows that they left its earlier
    // content in place.
    EXPECT_EQ(ToArt(*loaded.GetImage()), ToArt(*stored->GetImage()));
    EXPECT_EQ(strengthsOf(loaded), strengthsOf(*stored));
}

} // namespace
} // namespace Pagora
