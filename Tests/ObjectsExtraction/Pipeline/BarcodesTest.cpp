#include "Tests/ObjectsExtraction/Pipeline/PipelineTest.h"

namespace Pagora::Testing {
namespace {

using namespace ::testing;

const CBarcodeTypeSet EveryType = AllBarcodeTypes | AdditionalBarcodeTypes;
const CBarcodeTypeSet MatrixTypes{15, 16, 17, 19};

using Barcodes = CPipelineTest;

// The page is halved for the other kinds, but barcodes are told in pixels of the page.
TEST_F(Barcodes, AreFoundOnceForEachSetOfTypesInPagePixels)
{
    CTestPage page(2480, 3508);
    const Korv::CRect code{900, 1500, 1500, 1700};
    page.LinearBarcode(CSRect(code), 5);
    page.Text({300, 500}, "Delivery note 4711, to be kept with the goods");
    params->SetFastMode(true);
    const auto result = Extract(page);

    const CBarcodes* barcodes = result->GetBarcodes(EveryType);
    ASSERT_THAT(RectsIn(barcodes), SizeIs(1));
    EXPECT_TRUE(barcodes->GetAt(0)->Rect().ToRect().Contains(code)) << PrintToString(barcodes->GetAt(0)->Rect());
    EXPECT_TRUE(barcodes->GetAt(0)->Types().Intersects(CBarcodeTypeSet{0, 1, 2}));
    EXPECT_EQ(result->GetReductionLevel(), 1);
    EXPECT_EQ(result->GetBarcodes(EveryType), barcodes);

    // A set that meets none of the code's types has a container of its own, which stays empty.
    const CBarcodes* matrixCodes = result->GetBarcodes(MatrixTypes);
    EXPECT_NE(matrixCodes, barcodes);
    EXPECT_THAT(RectsIn(matrixCodes), IsEmpty());
    EXPECT_EQ(result->GetBarcodes(MatrixTypes), matrixCodes);
    EXPECT_EQ(result->GetBarcodes(EveryType), barcodes);
}

} // namespace
} // namespace Pagora::Testing
