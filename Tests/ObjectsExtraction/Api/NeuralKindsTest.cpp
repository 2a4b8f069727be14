#include "Host/ImageFiles.h"
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Tests/Support/ModuleTest.h"

#include <algorithm>
#include <vector>

namespace Pagora::Testing {
namespace {

constexpr int SampleResolution = 300;

// Whether the two rectangles share half their union: the measure by which a found object is the known one.
bool Matches(const CSRect& found, const CSRect& known)
{
    const int64_t common = (found & known).Area();
    return 2 * common >= found.Area() + known.Area() - common;
}

template<class Container>
std::vector<CSRect> RectsOf(const Container* objects)
{
    std::vector<CSRect> rects;
    for (const auto& object : *objects)
        rects.push_back(object->Rect());
    return rects;
}

bool HasMatch(const std::vector<CSRect>& found, const CSRect& known)
{
    return std::ranges::any_of(found, [&](const CSRect& rect) { return Matches(rect, known); });
}

// The sample form, extracted as a host does with the shipped networks: each kind that a network finds is found where
// the page has it. The networks run on this thread, whose copies of them outlive the module and must not need its code.
TEST_F(CModuleTest, SampleFormGivesEachNeuralKindWithTheShippedNetworks)
{
    const Korv::CPtr<Image::IImage> image = Host::ReadImageFile(PAGORA_SAMPLES "/form.png", SampleResolution);
    const Korv::CPtr<IExtractedObjects> objects = session->ExtractObjects(
        Korv::MakeObject<CPlainPageImage>(Korv::MakeObject<CImageSet>(image)), nullptr, nullptr, 0);
    using IOptions = IExtractedObjectsMixinOption;
    Korv::CheckCast<IOptions>(objects)->SetOptions(IOptions::NeuralVariants | IOptions::AccurateSeparators);
    // The rectangles below are in the page's pixels.
    ASSERT_EQ(objects->GetResolution(), SampleResolution);

    // "Please", which opens the instructions.
    EXPECT_TRUE(HasMatch(RectsOf(objects->GetHorzWordFragments()), {264, 528, 392, 560}));
    // The top rule of the table of articles.
    EXPECT_TRUE(HasMatch(RectsOf(objects->GetHorzBlackSeparators()), {256, 1464, 2224, 1480}));
    // The ticked box of "Deliver by post".
    EXPECT_TRUE(HasMatch(RectsOf(objects->GetCheckmarks()), {260, 792, 308, 840}));
    // The linear code above "PAGORA-0042", and the matrix code beside it, each once: the finder and the barcodes head
    // must give one outline for a code, or both are kept.
    const std::vector<CSRect> barcodes = RectsOf(objects->GetBarcodes(AllBarcodeTypes | AdditionalBarcodeTypes));
    EXPECT_EQ(barcodes.size(), 2U);
    EXPECT_TRUE(HasMatch(barcodes, {260, 1996, 844, 2216}));
    EXPECT_TRUE(HasMatch(barcodes, {1008, 1992, 1280, 2264}));
}

} // namespace
} // namespace Pagora::Testing
