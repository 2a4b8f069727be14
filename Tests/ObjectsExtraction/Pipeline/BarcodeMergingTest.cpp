/*
 * Checks how a second list of barcodes is merged into a first: those that overlap a barcode of the
 * first list too much are dropped, and the rest are appended in their order.
 */
#include "ObjectsExtraction/Src/Pipeline/BarcodeMerging.h"

#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/Printers.h"
#include "Tests/Support/TestObjects.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using ::testing::ElementsAre;

CBarcodeRecords barcodesAt(const std::vector<CSRect>& rects)
{
    CBarcodeRecords barcodes;
    for (const CSRect& rect : rects)
        barcodes.push_back(Korv::MakeObject<CBarcode>(rect));
    return barcodes;
}

using BarcodeMerging = CCallFrameTest;

TEST_F(BarcodeMerging, TakesTheOthersThatOverlapNoneOfTheFirstByMoreThanNineTenths)
{
    // The areas are 1100 and 900 with 900 in common, and 900 over their mean of 1000 gives the
    // expected 0.9.
    constexpr CSRect Classic{0, 0, 11, 100};
    // Nine tenths exactly, and less.
    constexpr CSRect NineTenths{0, 0, 9, 100};
    constexpr CSRect Less{0, 0, 8, 100};
    constexpr CSRect Apart{200, 0, 211, 100};
    CBarcodeRecords barcodes = barcodesAt({Classic});
    EXPECT_DOUBLE_EQ(GetBarcodesOverlap(*barcodes[0], *barcodesAt({NineTenths})[0]), 0.9);

    // The barcode at 0.9 is already left out, while Less, at 800 over 950 or about 0.84, is kept.
    AddNonDuplicateBarcodes(barcodes, barcodesAt({NineTenths, Less, Apart, Apart}));
    // The others are not held against one another.
    EXPECT_THAT(RectsOf(barcodes), ElementsAre(Classic, Less, Apart, Apart));
}

} // namespace
} // namespace Pagora::Testing
