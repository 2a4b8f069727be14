// The probability images: kinds 0 to 6 from the networks that map a page image to images, kinds 7 to 11 from channels
// of the detection heads. Each is stored with the converter from the working frame to its pixels.
#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Classification/ImageToImageClassifier.h"
#include "Platform/Morlen/MathEngine.h"
#include "Toolset/Async/ProcessorWorkSharing.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageMargins.h"
#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {

namespace {

using enum TProbabilityImageType;

// The kinds that are cut from the detection heads, and so wait for the networks of ExtractAll.
const CProbabilityImageKindSet HeadDependentKinds{Kind7, Kind8, Kind9, Kind10, Kind11};

struct CHeadChannel {
    TObjectDetectionHeadType Head;
    int Channel;
};

// The sources of kinds 7 to 11, in order.
constexpr std::array<CHeadChannel, 5> HeadChannels{{
    {TObjectDetectionHeadType::IndependentObjects, IndependentChannel::Interference},
    {TObjectDetectionHeadType::IndependentObjects, IndependentChannel::Signature},
    {TObjectDetectionHeadType::MultiClassObjects, MultiClassChannel::PrintedText},
    {TObjectDetectionHeadType::MultiClassObjects, MultiClassChannel::Handwriting},
    {TObjectDetectionHeadType::MultiClassObjects, MultiClassChannel::Checkmark},
}};

// The seals network looks at pages at this resolution, in blocks of this many pixels.
constexpr int SealsResolution = 100;
constexpr int SealsBlockSize = 32;
// Shorter pages are treated as small by the seals network.
constexpr int SmallPageMaxInches = 20;
// The preprocessor of the low-resolution gray image.
constexpr int LowResGrayPreprocessorKind = 50;

const CImageToImageClassifier& getClassifier(std::string_view group, std::string_view name)
{
    return CClassifiersManager::GetObject().GetImageToImageClassifier(group, name);
}

TProbabilityImageType kindOfTarget(const CClassificationTarget& target)
{
    Korv::Assert(target.Identifiers.size() == 1);
    const std::optional<TProbabilityImageType> kind = Korv::Value<TProbabilityImageType>(target.Identifiers[0]);
    Korv::Assert(kind.has_value());
    return *kind;
}

// The low-resolution gray image of the page, if the image set has one with an image.
const ILowResGrayImage* findLowResGrayImage(const IPageImage& page)
{
    const IPreprocessingImage* imageSet = const_cast<IPageImage&>(page).GetImageSet();
    const ILowResGrayImage* lowRes = imageSet != nullptr ? imageSet->GetLowResGrayImage() : nullptr;
    return lowRes != nullptr && lowRes->GetImage() != nullptr ? lowRes : nullptr;
}

// From the working frame to the page image, then to the low-resolution image.
void appendLowResConverters(
    const ILowResGrayImage& lowRes, Korv::CSize pageSize, Image::ICompoundCoordinatesConverter& converter)
{
    const Korv::CPtr<const Image::ICoordinatesConverter> toLowRes = lowRes.GetCoordinatesConverter();
    converter.Append(*CreateSizeScalingCoordinatesConverter(pageSize, Korv::NotNull(toLowRes.Get()).GetSourceSize()));
    converter.Append(*toLowRes);
}

// Classifies the input, which the converter maps to the page, and stores each image of every target of the classifier
// in the slot of the target's kind.
void classifyIntoSlots(CExtractionData& data, const CImageToImageClassifier& classifier, const Image::IImage& input,
    const Korv::CPtr<Image::ICompoundCoordinatesConverter>& converter)
{
    const CClassifiedImages classified = classifier.Classify(input, *converter, false);
    Korv::Assert(classified.Images.size() == classifier.GetTargets().size());
    Korv::Assert(classified.Images.size() == classified.Targets.size());
    for (size_t i = 0; i < classified.Images.size(); ++i) {
        const int slot = static_cast<int>(kindOfTarget(classified.Targets[i]));
        data.ProbabilityImages[slot] = Korv::MakeObject<CProbabilityImage>(classified.Images[i], converter);
    }
}

} // namespace

void CObjectsExtractor::ExtractProbabilityImage(TProbabilityImageType kind, Morlen::IWorkSharing* workSharing)
{
    const int index = static_cast<int>(kind);
    Korv::Assert(0 <= index && index < ProbabilityImageTypeCount);
    if (data.ProbabilityImages[index] != nullptr)
        return;
    switch (kind) {
    case Kind0:
    case Kind1:
    case Kind2:
        extractPgNetProbabilities();
        break;
    case Kind3:
    case Kind4:
        extractBusinessObjectsProbabilities();
        break;
    case Kind5:
        extractBlackLinesProbabilities();
        break;
    case Kind6:
        extractSealsProbabilities();
        break;
    default:
        const CHeadChannel& source = HeadChannels[index - static_cast<int>(Kind7)];
        createHeadChannelProbabilityImage(kind, source.Head, source.Channel, workSharing);
        break;
    }
    // The networks leave temporary memory with the engine that all of them share.
    CMathEngineOwner::GetMathEngine().CleanUp();
}

bool IsHeadDependentProbabilityImage(TProbabilityImageType kind)
{
    return HeadDependentKinds.Has(kind);
}

void CObjectsExtractor::extractPgNetProbabilities()
{
    const CStepFlag flag(*this, TExtractionStep::ProbabilityImages);
    const CResultHeapSwitcher resultHeap;
    const Korv::CPtr<Image::ICompoundCoordinatesConverter> converter = CreateCompoundCoordinatesConverter();
    ensurePageRect();
    const Image::IImage* input = nullptr;
    if (const ILowResGrayImage* lowRes = findLowResGrayImage(*data.Page)) {
        appendLowResConverters(*lowRes, data.PageRect.ToRect().Size(), *converter);
        input = lowRes->GetImage();
    } else {
        ensureWorkingImage();
        input = data.WorkingImage;
    }
    const CImageToImageClassifier& classifier = getClassifier("PgNet", "PgNet");
    classifyIntoSlots(data, classifier, Korv::NotNull(input), converter);
}

void CObjectsExtractor::extractBusinessObjectsProbabilities()
{
    const CStepFlag flag(*this, TExtractionStep::ProbabilityImages);
    const CResultHeapSwitcher resultHeap;
    const Korv::CPtr<Image::ICompoundCoordinatesConverter> converter = CreateCompoundCoordinatesConverter();
    const CImageToImageClassifier& classifier = getClassifier("LocateBusinessObjects", "BusinessObjects");
    ensurePageRect();
    const Korv::CSize pageSize = data.PageRect.ToRect().Size();

    const Korv::CPtr<IImagePreprocessor> preprocessor = classifier.GetImagePreprocessor();
    const ILowResGrayImage* lowRes = findLowResGrayImage(*data.Page);
    Korv::CPtr<const Image::IImage> input;
    if (preprocessor != nullptr && preprocessor->GetKind() == LowResGrayPreprocessorKind && lowRes != nullptr) {
        appendLowResConverters(*lowRes, pageSize, *converter);
        input = lowRes->GetImage();
    } else if (const Image::IImage* gray = data.Page->GetGrayImage()) {
        converter->Append(*CreateSizeScalingCoordinatesConverter(pageSize, Image::GetImageSize(*gray)));
        input = gray;
    } else {
        const Image::IImage& bwImage = Korv::NotNull(data.Page->GetBWImage());
        if (Image::GetImageSize(bwImage) != pageSize)
            converter->Append(*CreateSizeScalingCoordinatesConverter(pageSize, Image::GetImageSize(bwImage)));
        input = &bwImage;
    }
    classifyIntoSlots(data, classifier, *input, converter);
}

void CObjectsExtractor::extractBlackLinesProbabilities()
{
    const CStepFlag flag(*this, TExtractionStep::ProbabilityImages);
    const CResultHeapSwitcher resultHeap;
    const Korv::CPtr<Image::ICompoundCoordinatesConverter> converter = CreateCompoundCoordinatesConverter();
    const ILowResGrayImage& lowRes = Korv::NotNull(findLowResGrayImage(*data.Page));
    ensurePageRect();
    appendLowResConverters(lowRes, data.PageRect.ToRect().Size(), *converter);

    const CClassifiedImages classified =
        getClassifier("BlackLines", "BlackPrinterOrScannerLinesFinder").Classify(*lowRes.GetImage(), *converter, false);
    Korv::Assert(classified.Images.size() == 1 && classified.Targets.IsBinaryTargetCase());
    data.ProbabilityImages[static_cast<int>(Kind5)] =
        Korv::MakeObject<CProbabilityImage>(classified.Images[0], converter);
}

void CObjectsExtractor::extractSealsProbabilities()
{
    const CStepFlag flag(*this, TExtractionStep::ProbabilityImages);
    const CResultHeapSwitcher resultHeap;
    const Korv::CPtr<Image::ICompoundCoordinatesConverter> converter = CreateCompoundCoordinatesConverter();
    ensureResolution();
    const Korv::CPtr<const Image::IImage> input = prepareSealsInputImage(*converter);
    if (input == nullptr) {
        // The page cannot be shown to the network at its resolution, and is given no seal rather than refused.
        data.ProbabilityImages[static_cast<int>(Kind6)] = createBlankProbabilityImage();
        return;
    }

    const Korv::CSize size = Image::GetImageSize(*input);
    const bool isSmallPage = std::max(size.Width, size.Height) < SmallPageMaxInches * Image::GetImageResolution(*input);
    const CClassifiedImages classified = getClassifier("SealsOD", "Seals").Classify(*input, *converter, isSmallPage);
    Korv::Assert(classified.Images.size() == 1);
    data.ProbabilityImages[static_cast<int>(Kind6)] =
        Korv::MakeObject<CProbabilityImage>(classified.Images[0], converter);
}

// The page in colour at the working scale, stretched to the seals resolution and padded with white to whole blocks;
// null when the padded image would have a side longer than an image can have (a page of 32766 pixels at 100 dpi or
// less).
Korv::CPtr<const Image::IImage> CObjectsExtractor::prepareSealsInputImage(
    Image::ICompoundCoordinatesConverter& converter)
{
    const IPreprocessingImage& imageSet = Korv::NotNull(data.Page->GetImageSet());
    const Image::IImage& source = Korv::NotNull(GetFirstAvailableImage(imageSet));
    const Korv::CPtr<const Image::IImage> color = ConvertImageToRGB(source);
    const Korv::CPtr<const Image::IImage> scaled = scalePageImage(*color);

    const Korv::CSize size = Image::GetImageSize(*scaled);
    const int resolution = Image::GetImageResolution(*scaled);
    const Korv::CSize stretchedSize{std::max(1, size.Width * SealsResolution / resolution),
        std::max(1, size.Height * SealsResolution / resolution)};
    const auto marginTo = [](int side) {
        return side % SealsBlockSize == 0 ? 0 : SealsBlockSize - side % SealsBlockSize;
    };
    const CMargins margins{.Right = marginTo(stretchedSize.Width), .Bottom = marginTo(stretchedSize.Height)};
    if (std::max(stretchedSize.Width + margins.Right, stretchedSize.Height + margins.Bottom) > MaxImageSide)
        return nullptr;

    const Korv::CPtr<const Image::IImage> stretched =
        StretchImageToSize(*scaled, stretchedSize, SealsResolution, &converter);
    Korv::CPtr<const Image::IImage> padded = AddImageMargins(*stretched, margins, Image::WhiteColor, &converter);
    const Korv::CSize paddedSize = Image::GetImageSize(*padded);
    Korv::Assert(paddedSize.Width % SealsBlockSize == 0 && paddedSize.Height % SealsBlockSize == 0);
    return padded;
}

void CObjectsExtractor::createHeadChannelProbabilityImage(
    TProbabilityImageType kind, TObjectDetectionHeadType head, int channel, Morlen::IWorkSharing* workSharing)
{
    const CStepFlag flag(*this, TExtractionStep::ProbabilityImages);
    EnsureHeadsResults();
    ensureResolution();
    const CObjectsDetectionContext& context = data.GetObjectsDetectionContext();
    Korv::CPtr<CProbabilityImage> image;
    if (!context.RegionRects.empty()) {
        ensurePageRect();
        const CHeadOutput& output = data.HeadsResults.Get(head);
        const Korv::CPtr<const Image::IImage> channelImage =
            CreateHeadChannelImage(output, channel, Async::RowBandsOf(workSharing));

        const CResultHeapSwitcher resultHeap;
        const Korv::CPtr<Image::ICompoundCoordinatesConverter> converter = CreateCompoundCoordinatesConverter();
        converter->Append(*context.Converter);
        converter->Append(*output.Converter);
        image = Korv::MakeObject<CProbabilityImage>(CopyImage(*channelImage), converter);
    } else {
        // No network has looked at the page.
        image = createBlankProbabilityImage();
    }
    data.ProbabilityImages[static_cast<int>(kind)] = image;
}

Korv::CPtr<CProbabilityImage> CObjectsExtractor::createBlankProbabilityImage()
{
    ensurePageRect();
    const CResultHeapSwitcher resultHeap;
    const Korv::CSize size = data.PageRect.ToRect().Size();
    return Korv::MakeObject<CProbabilityImage>(CreateGrayImage(size.Width, size.Height, data.Resolution),
        CreateCoordinatesConvertersCreator()->CreateIdentity(size));
}

} // namespace Pagora
