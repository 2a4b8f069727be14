#include "ObjectsExtraction/Barcodes/BarcodeSegmentator.h"

#include "ObjectsExtraction/Barcodes/BarcodeInstanceClassifier.h"
#include "ObjectsExtraction/Barcodes/BarcodeTiles.h"
#include "ObjectsExtraction/Src/Neural/BlobsMerger.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeadsCalculator.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Image/ImageLines.h"
#include "Toolset/Dnn/DnnTools.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Statistics/NumericalTools.h"

#include <cmath>

namespace Pagora {

namespace {

// Maps a gray level, 0 for paper and 255 for ink, onto [-1, 1] with paper positive.
constexpr float InputCentre = 127.5F;
constexpr float InputScale = 0.007843138F;

std::string_view getNetworkFileName(TBarcodeNetwork network)
{
    switch (network) {
    case TBarcodeNetwork::Finder:
        return "Barcodes.Finder.dnn";
    case TBarcodeNetwork::RawFinder:
        return "Barcodes.RawFinder.dnn";
    }
    Korv::GenerateInternalError();
}

// The manager keeps the weights that it has read, so that only the first detector of the process reads the file.
Morlen::CDnn& shareLayers(std::string_view fileName, Morlen::CDnn& network)
{
    network.ShareLayersOf(CClassifiersManager::GetObject().GetDnnWrapper(fileName).Dnn);
    return network;
}

void copyValues(std::span<const float> source, std::span<float> target)
{
    Korv::Assert(source.size() == target.size());
    std::ranges::copy(source, target.begin());
}

// One blob of one channel for each channel of the image blob.
std::vector<Morlen::CDnnBlobPtr> splitChannels(const Morlen::CDnnBlob& blob, int first, int end)
{
    std::vector<Morlen::CDnnBlobPtr> parts;
    for (int channel = first; channel < end; ++channel) {
        parts.push_back(Morlen::CDnnBlob::CreateBlob(
            blob.GetMathEngine(), Morlen::CBlobDesc::Image(blob.GetHeight(), blob.GetWidth(), 1)));
    }
    return parts;
}

} // namespace

CBarcodeSegmentationModel::CBarcodeSegmentationModel(TBarcodeNetwork type) :
    type(type), fileName(getNetworkFileName(type)),
    network(std::make_unique<DnnTools::CDnnWrapper>(CMathEngineOwner::GetMathEngine())),
    source(shareLayers(fileName, network->Dnn).GetOnlyLayer<Morlen::CSourceLayer>()),
    sink(network->Dnn.GetOnlyLayer<Morlen::CSinkLayer>())
{}

CBarcodeSegmentationModel::~CBarcodeSegmentationModel() = default;

Morlen::CDnnBlob& CBarcodeSegmentationModel::runOnce(const Image::IImage& image)
{
    Morlen::CDnnBlobPtr input =
        Morlen::CDnnBlob::Create2DImageBlob(network->MathEngine, 1, 1, image.GetHeight(), image.GetWidth(), 1);
    source.SetBlob(input);
    FillBarcodeInputBlob(image, *input);
    RunDetectionNetwork(*network);

    Morlen::CDnnBlob& output = Korv::NotNull(sink.GetBlob());
    // Both decoders take one image whose channel 0 is the mask. The finder's classes follow it, and the hypotheses and
    // the tiles' blending place its cells a quarter of the input apart.
    const bool isFinderOutput = output.GetChannelsCount() == FinderChannelCount
        && output.GetWidth() == image.GetWidth() / FinderOutputScale
        && output.GetHeight() == image.GetHeight() / FinderOutputScale;
    network->Dnn.CheckArchitecture(
        output.GetObjectCount() == 1 && (type != TBarcodeNetwork::Finder || isFinderOutput), sink.GetName());
    return output;
}

std::unique_ptr<CBarcodeSegmentation> CBarcodeSegmentationModel::Run(const Image::IImage& image)
{
    return DecodeSegmentationBlob(runOnce(image));
}

Morlen::CDnnBlobPtr CBarcodeSegmentationModel::runOnTile(const Image::IImage& tile)
{
    using Morlen::TBlobDim;
    const Morlen::CDnnBlob& output = runOnce(tile);
    // From rows, columns and channels to channels, rows and columns.
    Morlen::CDnnBlobPtr planar = output.GetTransposed(TBlobDim::Height, TBlobDim::ListSize)
                                     ->GetTransposed(TBlobDim::Width, TBlobDim::Height)
                                     ->GetTransposed(TBlobDim::Channels, TBlobDim::BatchWidth);
    const int channelCount = GetBlobChannelCount(*planar, PlanarLayout);
    ActivateChannelRange(*planar, 0, 1);
    if (channelCount > 1)
        NormalizeAcrossChannelRange(*planar, 1, channelCount);
    return planar;
}

std::unique_ptr<CBarcodeSegmentation> CBarcodeSegmentationModel::RunTiled(
    const Image::IImage& image, const CBarcodeTypeSet& requestedTypes, int outputScale)
{
    const Korv::CPtr<const Image::IImage> padded = PadImageForTiles(image);
    std::vector<Korv::CRect> tiles = LayOutBarcodeTiles(Image::GetImageSize(image), Image::GetImageSize(*padded));
    SortTilesByArea(tiles);

    const Korv::CSize paddedSize = Image::GetImageSize(*padded);
    const Morlen::CDnnBlobPtr merged = Morlen::CDnnBlob::CreateBlob(network->MathEngine,
        CreateBlobDesc(
            PlanarLayout, paddedSize.Width / outputScale, paddedSize.Height / outputScale, FinderChannelCount));
    const CBlobsMergerSettings settings{TBlobsMergeMode::LinearCombination, paddedSize, TileMergeMargin,
        -RoundHalfAwayFromZero(std::log2(outputScale)), FinderChannelCount};
    {
        CBlobsMerger merger(settings, CreateBlobVolumeView(*merged, PlanarLayout));
        const CBarcodeDetector::CInstanceClassifier launchCriterion;
        for (const Korv::CRect& tile : tiles) {
            const Korv::CPtr<const Image::IImage> tileImage = CutImageRect(*padded, tile);
            Morlen::CDnnBlobPtr output;
            if (launchCriterion.Classify(*tileImage, requestedTypes)) {
                output = runOnTile(*tileImage);
            } else {
                output = Morlen::CDnnBlob::CreateBlob(network->MathEngine,
                    CreateBlobDesc(
                        PlanarLayout, tile.Width() / outputScale, tile.Height() / outputScale, FinderChannelCount));
                std::ranges::fill(output->GetBuffer(), 0.F);
            }
            merger.Merge(CreateBlobVolumeView(*output, PlanarLayout), tile);
        }
        Korv::Assert(merger.GetSkippedCount() == 0);
        merger.Finish();
    }
    network->MathEngine.CleanUp();
    return DecodeMergedSegmentationBlob(*merged);
}

void FillBarcodeInputBlob(const Image::IImage& image, Morlen::CDnnBlob& blob)
{
    Korv::Assert(!blob.IsEmpty());
    Korv::Assert(blob.GetChannelsCount() == 1);
    const Korv::CPtr<const Image::IImage> gray = image.GetColorType() == Image::TColorType::Gray
        ? Korv::CPtr<const Image::IImage>(&image)
        : ConvertImageToGray(image);
    Korv::Assert(blob.GetWidth() >= gray->GetWidth());
    Korv::Assert(blob.GetHeight() >= gray->GetHeight());

    std::vector<float> values(blob.GetObjectSize(), 0.F);
    const Image::CGrayImageReader reader(*gray);
    for (int y = 0; y < reader.Height(); ++y) {
        const std::span<const uint8_t> line = reader.Line(y);
        float* row = &values[static_cast<size_t>(y) * blob.GetWidth()];
        for (int x = 0; x < reader.Width(); ++x)
            row[x] = (static_cast<float>(255 - line[x]) - InputCentre) * InputScale;
    }
    Korv::Assert(std::ssize(values) == blob.GetObjectSize());
    blob.GetMathEngine().DataExchangeRaw(blob.GetBuffer().data(), values.data(), values.size() * sizeof(float));
}

std::unique_ptr<CBarcodeSegmentation> DecodeSegmentationBlob(Morlen::CDnnBlob& blob)
{
    Korv::Assert(!blob.IsEmpty());
    Korv::Assert(blob.GetObjectCount() == 1);
    const int width = blob.GetWidth();
    const int height = blob.GetHeight();
    const int channelCount = blob.GetChannelsCount();
    Korv::Assert(channelCount >= 1);
    const int64_t pixelCount = int64_t{width} * height;
    auto segmentation = std::make_unique<CBarcodeSegmentation>(Korv::CSize{width, height}, channelCount - 1);

    const std::vector<Morlen::CDnnBlobPtr> channels = splitChannels(blob, 0, channelCount);
    Morlen::CDnnBlob::SplitByChannels(blob, channels);
    const Morlen::IMathEngine& engine = blob.GetMathEngine();
    const std::span<float> mask = channels[0]->GetBuffer();
    Korv::Assert(std::ssize(mask) == pixelCount);
    engine.VectorSigmoid(mask, mask);
    copyValues(mask, segmentation->MaskPlane());

    if (channelCount > 1) {
        const std::span<const Morlen::CDnnBlobPtr> classChannels = std::span(channels).subspan(1);
        const Morlen::CDnnBlobPtr classes = Morlen::CDnnBlob::CreateBlob(
            blob.GetMathEngine(), Morlen::CBlobDesc::Image(height, width, channelCount - 1));
        Morlen::CDnnBlob::MergeByChannels(classChannels, *classes);
        const std::span<float> values = classes->GetBuffer();
        engine.MatrixSoftmaxByRows(values, static_cast<int>(pixelCount), channelCount - 1, values);
        Morlen::CDnnBlob::SplitByChannels(*classes, classChannels);
        for (int plane = 0; plane < channelCount - 1; ++plane)
            copyValues(classChannels[plane]->GetBuffer(), segmentation->GetClassPlane(plane));
    }
    return segmentation;
}

std::unique_ptr<CBarcodeSegmentation> DecodeMergedSegmentationBlob(Morlen::CDnnBlob& blob)
{
    const CVolumeView<float> planes = CreateBlobVolumeView(blob, PlanarLayout);
    Korv::Assert(planes.Depth() >= 1);
    auto segmentation = std::make_unique<CBarcodeSegmentation>(planes.Size(), planes.Depth() - 1);
    copyValues(planes.GetPlane(0).Buffer(), segmentation->MaskPlane());
    for (int plane = 1; plane < planes.Depth(); ++plane)
        copyValues(planes.GetPlane(plane).Buffer(), segmentation->GetClassPlane(plane - 1));
    return segmentation;
}

} // namespace Pagora
