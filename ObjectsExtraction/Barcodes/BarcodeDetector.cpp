/*
 * Searches a page for barcodes in one of two ways and turns the resulting hypotheses into barcode
 * objects. The constructor fixes the way: it either creates the finder network's model or ties the
 * images' converter to the output of the barcodes head. Detect empties the caller's list and takes
 * the matching path, and both paths pass a segmentation to FindHypotheses with the output scale
 * and margin ratio held by the detector. CreateBarcodes is a separate static step that needs only
 * the hypotheses and the requested types.
 */
#include "ObjectsExtraction/Barcodes/BarcodeDetector.h"

#include "ObjectsExtraction/Barcodes/BarcodeInstanceClassifier.h"
#include "ObjectsExtraction/Barcodes/BarcodeSegmentator.h"
#include "ObjectsExtraction/Inc/PageImage.h"
#include "ObjectsExtraction/Src/Model/Settings/TaskOptions.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "ObjectsExtraction/Src/Neural/ObjectsDetectionContext.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/PageImages.h"

namespace Pagora {

namespace {

// Two hypotheses that share more than this part of their pixels are one barcode. The constant is single precision.
constexpr double MaxDiceOverlap = 0.9F;

// Classes that the barcodes head does not tell reliably from text and rules.
constexpr int HeadLinearClass = 0;
constexpr int HeadPostalClass = 6;

// That of the black-and-white image, else that of the gray one, which must then exist.
int getPageResolution(const IPreprocessingImage& page)
{
    if (const Image::IImage* bw = page.GetBWImage())
        return Image::GetImageResolution(*bw);
    return Image::GetImageResolution(Korv::NotNull(page.GetGrayImage()));
}

// The Sørensen-Dice coefficient of the two regions.
double getDiceOverlap(const Image::IRegion& a, const Image::IRegion& b)
{
    const auto common = static_cast<double>(a.GetAreaInside(b));
    return 2 * common / static_cast<double>(a.GetArea() + b.GetArea());
}

// From the page image through the working frame to the head's output.
Korv::CPtr<Image::ICompoundCoordinatesConverter> createHeadConverter(
    const CBarcodePageData& page, const CHeadOutput& head)
{
    const Image::IImage& pageImage = Korv::NotNull(GetFirstAvailableImage(*page.ImageSet));
    const Korv::CPtr<Image::ICompoundCoordinatesConverter> converter = CreateCompoundCoordinatesConverter();
    // The steps are appended in the order in which a page point passes through them. Each takes
    // the coordinates that the one before it gives, so they cannot be swapped.
    converter->Append(
        *CreateCoordinatesConvertersCreator()->CreateScaling(Image::GetImageSize(pageImage), page.PageRect.Size()));
    converter->Append(Korv::NotNull(Korv::NotNull(page.Context).Converter));
    converter->Append(Korv::NotNull(head.Converter));
    return converter;
}

CBarcodeSegmentation copyHeadSegmentation(const CHeadOutput& head)
{
    const CVolumeView<const float> planes = CreateVolumeView(head);
    Korv::Assert(planes.Depth() >= 1);
    CBarcodeSegmentation segmentation(planes.Size(), planes.Depth() - 1);
    std::ranges::copy(planes.GetPlane(0).Buffer(), segmentation.MaskPlane().begin());
    // Plane 0 was the mask, so class planes are numbered one lower than the head's: eight planes
    // give a mask and class planes 0 to 6, the seven that RankBarcodeClasses demands.
    for (int plane = 1; plane < planes.Depth(); ++plane)
        std::ranges::copy(planes.GetPlane(plane).Buffer(), segmentation.GetClassPlane(plane - 1).begin());
    return segmentation;
}

} // namespace

CBarcodeDetector::CBarcodeDetector(const CBarcodePageData& page, TBarcodeDetectorMode mode) :
    CDebugInfoLogger(getPageResolution(*page.ImageSet)), images(*page.ImageSet)
{
    if (page.HeadsResults != nullptr)
        headOutput = page.HeadsResults->Find(TObjectDetectionHeadType::Barcodes);
    if (mode == TBarcodeDetectorMode::Classic) {
        const Image::IImage& bw = images.BWImage();
        isTiledPass =
            page.PageCodeA == PageCodeA::TiledBarcodes && std::max(bw.GetWidth(), bw.GetHeight()) > MaxUntiledPageSide;
        model = std::make_unique<CBarcodeSegmentationModel>(TBarcodeNetwork::Finder);
        return;
    }
    isHeadMode = true;
    // Components of the head are not grown, and the converter already ends in the head's output
    // pixels, so a scale of 1 leaves their coordinates alone before they are mapped back.
    marginRatio = 0;
    outputScale = 1;
    images.SetConverter(createHeadConverter(page, Korv::NotNull(headOutput)));
}

// Defined here because the header only declares the model's class, and unique_ptr needs the
// complete type to destroy it.
CBarcodeDetector::~CBarcodeDetector() = default;

void CBarcodeDetector::Detect(const CBarcodeTypeSet& requestedTypes, CBarcodeHypotheses& hypotheses)
{
    hypotheses.clear();
    if (isHeadMode)
        detectByHead(requestedTypes, hypotheses);
    else
        detectByFinder(requestedTypes, hypotheses);
}

void CBarcodeDetector::detectByHead(const CBarcodeTypeSet& requestedTypes, CBarcodeHypotheses& hypotheses) const
{
    CBarcodeHypotheses found;
    FindHypotheses(copyHeadSegmentation(Korv::NotNull(headOutput)), requestedTypes, outputScale, marginRatio, found);
    // The two classes are dropped only after FindHypotheses, so their hypotheses still take part
    // in the refinement of the others.
    for (CBarcodeHypothesis& hypothesis : found) {
        const int bestClass = hypothesis.ClassRanking[0];
        if (bestClass != HeadLinearClass && bestClass != HeadPostalClass)
            hypotheses.push_back(std::move(hypothesis));
    }
}

void CBarcodeDetector::detectByFinder(const CBarcodeTypeSet& requestedTypes, CBarcodeHypotheses& hypotheses)
{
    if (isTiledPass) {
        images.Prepare(true);
        const std::unique_ptr<CBarcodeSegmentation> tiled =
            model->RunTiled(images.PreparedImage(), requestedTypes, outputScale);
        FindHypotheses(*tiled, requestedTypes, outputScale, marginRatio, hypotheses);
    }
    images.Prepare(false);
    // The criterion guards the whole-page pass alone: when it fails, what the tiled pass has found
    // stays in the list.
    if (TaskOptions::UseFinderLaunchCriteria.Value() && !MayContainBarcodes(images.PreparedImage(), requestedTypes))
        return;
    const std::unique_ptr<CBarcodeSegmentation> whole = model->Run(images.PreparedImage());
    CBarcodeHypotheses found;
    FindHypotheses(*whole, requestedTypes, outputScale, marginRatio, found);
    AddNonDuplicateHypotheses(found, hypotheses);
}

void CBarcodeDetector::AddNonDuplicateHypotheses(const CBarcodeHypotheses& source, CBarcodeHypotheses& kept)
{
    // Fixed before the loop, so hypotheses of the source are not compared with each other, and two
    // alike in the source are both appended if nothing kept earlier matches them.
    const size_t keptCount = kept.size();
    for (const CBarcodeHypothesis& hypothesis : source) {
        const auto duplicates = [&](const CBarcodeHypothesis& other) {
            // In single precision 0.9 is slightly below 0.9, so two regions of 100 pixels that
            // share exactly 90, with a coefficient of 2 * 90 / 200, do count as duplicates.
            return getDiceOverlap(*hypothesis.Region, *other.Region) > MaxDiceOverlap;
        };
        if (std::none_of(kept.begin(), kept.begin() + static_cast<ptrdiff_t>(keptCount), duplicates))
            kept.push_back(hypothesis);
    }
}

Korv::CPtr<CBarcodes> CBarcodeDetector::CreateBarcodes(
    const CBarcodeHypotheses& hypotheses, const CBarcodeTypeSet& requestedTypes)
{
    const auto barcodes = Korv::MakeObject<CBarcodes>();
    for (const CBarcodeHypothesis& hypothesis : hypotheses) {
        const CBarcodeTypeSet types = requestedTypes & hypothesis.Types;
        if (types.IsEmpty())
            continue;
        const auto barcode = Korv::MakeObject<CBarcode>();
        // A clone, so that later changes to the barcode's region do not reach the hypothesis.
        barcode->SetRegion(hypothesis.Region->Clone());
        barcode->SetAngle(hypothesis.Angle);
        Korv::Assert(!hypothesis.Types.IsEmpty());
        barcode->SetTypes(types);
        barcode->SetClassRanking(hypothesis.ClassRanking);
        barcodes->Add(barcode);
    }
    return barcodes;
}

} // namespace Pagora
