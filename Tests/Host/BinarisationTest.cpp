/*
 * Draws pages whose black and white form is known, passes their gray form to Host::Binarise,
 * mostly as a simulated photograph, and compares the outcome with the known form or its count of
 * black pixels.
 */
#include "Host/Binarisation.h"
#include "Platform/Image/ImageLines.h"
#include "Tests/Support/TestPage.h"

#include <gtest/gtest.h>

#include <random>

namespace Pagora::Testing {
namespace {

// Gray ink on grainy paper, under a light that fades to a third from left to right.
Korv::CPtr<Image::IImage> photograph(const CTestPage& page)
{
    const Korv::CPtr<Image::IImage> image = page.GrayImage();
    Image::CGrayImageWriter writer(*image);
    std::minstd_rand random(1);
    for (int y = 0; y < writer.Height(); ++y) {
        for (int x = 0; x < writer.Width(); ++x) {
            uint8_t& ink = writer.Line(y)[x];
            // Gray values grow with darkness here. At the left edge ink becomes 202 to 210 and
            // paper 17 to 25; at the right edge paper has risen to about 171 to 179, and ink to
            // about 232 to 240.
            const double reflected = ink > 127 ? 45 : 230;
            const double light = 1 - 0.67 * x / writer.Width();
            ink = static_cast<uint8_t>(255 - reflected * light - static_cast<double>(random() % 9));
        }
    }
    return image;
}

TEST(Binarisation, ForgivesUnevenLightAndKeepsABannerBlack)
{
    CTestPage page(1500, 900);
    page.Text({30, 80}, "The light fades from this end of the line to the other");
    page.Fill({0, 200, 1500, 700}).Ink(CTestPage::White).Text({300, 450}, "White on a wide banner");
    page.Ink(CTestPage::Black).Text({30, 820}, "and the paper beyond the banner is paper again");

    EXPECT_TRUE(ToArt(*Host::Binarise(*photograph(page))) == ToArt(*page.BWImage()));
}

TEST(Binarisation, PagesOfOneToneStayAsTheyAre)
{
    EXPECT_EQ(CountBlackPixels(*Host::Binarise(*photograph(CTestPage(900, 300)))), 0);
    EXPECT_EQ(CountBlackPixels(*Host::Binarise(*CTestPage(1, 1).GrayImage())), 0);
    // Dark from edge to edge, with no paper to compare with, it must still come out wholly black.
    EXPECT_EQ(CountBlackPixels(*Host::Binarise(*CTestPage(90, 50).Ink(235).Fill({0, 0, 90, 50}).GrayImage())), 90 * 50);
}

} // namespace
} // namespace Pagora::Testing
