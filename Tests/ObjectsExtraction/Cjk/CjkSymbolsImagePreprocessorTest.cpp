/*
 * Feeds drawn black-and-white pages to the CJK symbol preprocessor and checks the 20 x 20 square
 * that comes back, both by its margins and by its pixels. The fixture takes the preprocessor from
 * the object factory by name and hands it each page as run-length data. A coordinates converter
 * goes along where the mapping from page to square is checked too.
 */
#include "Platform/Classification/RleImageWithPadding.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"

#include <gtest/gtest.h>

namespace Pagora::Testing {
namespace {

class CjkSymbolsImagePreprocessorTest : public ::testing::Test {
protected:
    Korv::CPtr<IImageToRleImageWithPaddingPreprocessor> preprocessor =
        Korv::CreateObject<IImageToRleImageWithPaddingPreprocessor>(CjkSymbolsPreprocessorName);

    CRleImageWithPadding preprocess(
        const CTestPage& page, Image::ICompoundCoordinatesConverter* converter = nullptr) const
    {
        return preprocessor->PreprocessRle(*GetRleImageData(*page.BWImage()), converter);
    }
};

TEST_F(CjkSymbolsImagePreprocessorTest, ScalesAndCentresASymbol)
{
    // At 10 x 40 the height sets the scale: the symbol becomes 5 x 20, and the 15 spare columns
    // split into 7 and 8, the odd one after the ink. At 100 x 1 the scaled height is a fifth of a
    // row, yet one row is kept, with 9 above and 10 below.
    const struct {
        Korv::CSize Size;
        CMargins Padding;
    } cases[] = {{{10, 40}, {7, 0, 8, 0}}, {{40, 40}, {}}, {{100, 1}, {0, 9, 0, 10}}, {{5, 10}, {5, 0, 5, 0}}};
    for (const auto& [size, padding] : cases) {
        const auto converter = CreateCompoundCoordinatesConverter();
        const CRleImageWithPadding result =
            preprocess(CTestPage(size.Width, size.Height).Frame(CSRect(size), 1), converter);
        EXPECT_EQ(result.GetPadding(), padding) << size.Width;
        // Two steps are recorded even for 40 x 40, where nothing is padded.
        EXPECT_EQ(converter->GetStepCount(), 2);
        EXPECT_EQ(converter->ToTarget(CSRect(size).ToRect()),
            Korv::CRect(padding.Left, padding.Top, 20 - padding.Right, 20 - padding.Bottom));
    }
}

TEST_F(CjkSymbolsImagePreprocessorTest, ThinsOnlyHeavyStrokes)
{
    const auto expectFrame = [&](int side, int stroke, int expectedStroke) {
        EXPECT_EQ(ToArt(*preprocess(CTestPage(side, side).Frame({0, 0, side, side}, stroke)).Render(300)),
            ToArt(*CTestPage(20, 20).Frame({0, 0, 20, 20}, expectedStroke).BWImage()));
    };
    expectFrame(20, 2, 2);
    // Runs of 14 pixels on average lose 3 each way.
    expectFrame(23, 7, 4);
}

TEST_F(CjkSymbolsImagePreprocessorTest, KeepsTheColumnsThatTheVerticalThinningEmpties)
{
    // A heavy 8 x 8 block with a one-pixel ledge across its top: thinned by one each way it is 7 x 7, and the ledge's
    // columns are empty but stay, so the symbol fills the square and is not stretched across it.
    const struct {
        // The 6-column body keeps 5 of the 7 columns, and 5 * 20 / 7 rounds to 14. Its mirror
        // image starts at column 2, and 2 * 20 / 7 rounds to 6.
        CSRect Body;
        CSRect Ink;
    } cases[] = {{{0, 0, 6, 8}, {0, 0, 14, 20}}, {{2, 0, 8, 8}, {6, 0, 20, 20}}};
    for (const auto& [body, ink] : cases) {
        const CRleImageWithPadding result = preprocess(CTestPage(8, 8).Fill({0, 0, 8, 1}).Fill(body));
        EXPECT_EQ(result.GetPadding(), CMargins{}) << body.Left;
        EXPECT_EQ(ToArt(*result.Render(300)), ToArt(*CTestPage(20, 20).Fill(ink).BWImage())) << body.Left;
    }
}

TEST_F(CjkSymbolsImagePreprocessorTest, RefusesALaterVersion)
{
    auto stored = Korv::CArchive::ForStoring("preprocessor");
    stored.SerializeVersion(1);
    auto loaded = Korv::CArchive::ForLoading("preprocessor", stored.Bytes());
    EXPECT_THROW(preprocessor->Serialize(loaded), Korv::CCheckException);
}

} // namespace
} // namespace Pagora::Testing
