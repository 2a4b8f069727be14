/*
 * Decides whether an image is worth a run of the finder, by running the smaller network on a
 * framed copy and comparing its mask with a threshold. The tiled segmentation asks this for each
 * tile through one classifier, while MayContainBarcodes builds a classifier for a single answer.
 */
#include "ObjectsExtraction/Barcodes/BarcodeInstanceClassifier.h"

#include "ObjectsExtraction/Barcodes/BarcodeSegmentator.h"
#include "ObjectsExtraction/Src/Model/Settings/TaskOptions.h"
#include "Toolset/Images/ImageFunctions.h"

#include <algorithm>

namespace Pagora {

namespace {

// The networks were trained at this resolution.
constexpr int ClassifierResolution = 300;

} // namespace

CBarcodeDetector::CInstanceClassifier::CInstanceClassifier() :
    CDebugInfoLogger(ClassifierResolution),
    model(std::make_unique<CBarcodeSegmentationModel>(TBarcodeNetwork::RawFinder))
{}

// Defined here, where the model's header is included, because deleting through the unique_ptr
// needs the complete type.
CBarcodeDetector::CInstanceClassifier::~CInstanceClassifier() = default;

bool CBarcodeDetector::CInstanceClassifier::Classify(
    const Image::IImage& image, const CBarcodeTypeSet& requestedTypes) const
{
    // One such type among those requested is enough. The answer comes before the checks below, so
    // the image may then have any size or colour type.
    if (requestedTypes.Intersects(InstanceClassifierBypassTypes))
        return true;
    const float threshold = TaskOptions::BarcodeInstanceClassifierThreshold.Value();
    Korv::Assert(0 < threshold && threshold < 1);
    Korv::Assert(isClassifiableImage(image));

    const Korv::CPtr<Image::IImageServices> services = CreateImageServices();
    // The frame adds 64 to each side, so a 1024 x 512 image becomes 1088 x 576 and the sides stay
    // multiples of 64.
    const Korv::CPtr<Image::IImage> framed = services->CreateImage(Image::TColorType::Gray,
        {image.GetWidth() + 2 * FrameWidth, image.GetHeight() + 2 * FrameWidth, image.GetInfo().HorizontalResolution,
            image.GetInfo().VerticalResolution},
        Image::WhiteColor);
    services->CopyImageInto(image, *framed, {FrameWidth, FrameWidth});

    const std::unique_ptr<CBarcodeSegmentation> segmentation = model->Run(*framed);
    Korv::Assert(segmentation != nullptr);
    // A single cell at the threshold is enough.
    return std::ranges::any_of(segmentation->MaskPlane(), [=](float value) { return value >= threshold; });
}

bool CBarcodeDetector::CInstanceClassifier::isClassifiableImage(const Image::IImage& image)
{
    const auto isAcceptedSide = [](int side) { return side <= MaxImageSide && side % ImageSideUnit == 0; };
    return image.GetColorType() == Image::TColorType::Gray && isAcceptedSide(image.GetWidth())
        && isAcceptedSide(image.GetHeight());
}

bool MayContainBarcodes(const Image::IImage& preparedImage, const CBarcodeTypeSet& requestedTypes)
{
    const CBarcodeDetector::CInstanceClassifier classifier;
    return classifier.Classify(preparedImage, requestedTypes);
}

} // namespace Pagora
