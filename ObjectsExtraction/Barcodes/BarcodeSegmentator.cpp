/*
 * Turns an image into a barcode segmentation with one of two networks, either whole or tile by
 * tile. Both ways go through runOnce, which fills the input blob, runs the network and checks the
 * shape of its output. The whole-image way turns raw values into probabilities while decoding. The
 * tiled way does so for each tile before blending, so its decoder only copies planes, and
 * activating there again would distort them.
 */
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
#include <utility>
#include <vector>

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
    // Reached only by a value that the switch does not name.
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

} // namespace

// The layers are shared inside the initialiser of the source because the lookup of the source
// needs them, and so does that of the sink. Members are initialised in the order of their
// declaration, so the network must stay declared before the source, and the source before the
// sink.
CBarcodeSegmentationModel::CBarcodeSegmentationModel(TBarcodeNetwork type) :
    type(type), fileName(getNetworkFileName(type)),
    network(std::make_unique<DnnTools::CDnnWrapper>(CMathEngineOwner::GetMathEngine())),
    source(shareLayers(fileName, network->Dnn).GetOnlyLayer<Morlen::CSourceLayer>()),
    sink(network->Dnn.GetOnlyLayer<Morlen::CSinkLayer>())
{}

CBarcodeSegmentationModel::~CBarcodeSegmentationModel() = default;

// The result is the blob that the sink holds, not a copy. Both callers decode or transpose it
// before they run the network again.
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
    // For a finder input of 1024 x 768 the output must be 256 x 192 with the expected channels.
    // The other network is held only to a single object, as its scale and channels are not relied
    // on here.
    network->Dnn.CheckArchitecture(
        output.GetObjectCount() == 1 && (type != TBarcodeNetwork::Finder || isFinderOutput), sink.GetName());
    return output;
}

std::unique_ptr<CBarcodeSegmentation> CBarcodeSegmentationModel::Run(const Image::IImage& image)
{
    return DecodeSegmentationBlob(runOnce(image));
}

// Gives one tile's output as planes of probabilities, the form that the merger takes. Channel 0,
// the mask, is activated by itself, and the remaining channels are normalised against each other,
// so the mask must stay out of the second range.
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
    // The merger takes the scale as a power of two: an output scale of 4 gives -2. The rounding
    // would hide a scale that is not a power of two, since 3 also gives -2.
    const CBlobsMergerSettings settings{TBlobsMergeMode::LinearCombination, paddedSize, TileMergeMargin,
        -RoundHalfAwayFromZero(std::log2(outputScale)), FinderChannelCount};
    {
        CBlobsMerger merger(settings, CreateBlobVolumeView(*merged, PlanarLayout));
        // Made once for all tiles, so that its network is not set up again for each. Its size
        // rules apply to every tile unless a requested type bypasses the check.
        const CBarcodeDetector::CInstanceClassifier launchCriterion;
        for (const Korv::CRect& tile : tiles) {
            const Korv::CPtr<const Image::IImage> tileImage = CutImageRect(*padded, tile);
            Morlen::CDnnBlobPtr output;
            if (launchCriterion.Classify(*tileImage, requestedTypes)) {
                output = runOnTile(*tileImage);
            } else {
                // A rejected tile still takes part in the blending, as zeros of the size that the
                // finder would have given. Zero stands for no barcode only because the other tiles
                // are already activated; a sigmoid applied after the merge would turn it into 0.5.
                output = Morlen::CDnnBlob::CreateBlob(network->MathEngine,
                    CreateBlobDesc(
                        PlanarLayout, tile.Width() / outputScale, tile.Height() / outputScale, FinderChannelCount));
                std::ranges::fill(output->GetBuffer(), 0.F);
            }
            merger.Merge(CreateBlobVolumeView(*output, PlanarLayout), tile);
        }
        Korv::Assert(merger.GetSkippedCount() == 0);
        // The blending must be finished before the merged blob is decoded below.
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

    // Written in place: the blob is as large as the network's input, and a second copy of it would only raise the peak.
    const std::span<float> values = blob.GetBuffer();
    Korv::Assert(std::ssize(values) == blob.GetObjectSize());
    // The blob may be larger than the image. What lies to the right of it and below it keeps this
    // 0, the middle of the input range.
    std::ranges::fill(values, 0.F);
    const Image::CGrayImageReader reader(*gray);
    for (int y = 0; y < reader.Height(); ++y) {
        const std::span<const uint8_t> line = reader.Line(y);
        // Rows are a blob width apart, not an image width, since the blob may be the wider of the
        // two.
        float* row = &values[static_cast<size_t>(y) * blob.GetWidth()];
        // White, 255, is inverted to 0 and becomes -1; black, 0, is inverted to 255 and becomes
        // about 1.
        for (int x = 0; x < reader.Width(); ++x)
            row[x] = (static_cast<float>(255 - line[x]) - InputCentre) * InputScale;
    }
}

std::unique_ptr<CBarcodeSegmentation> DecodeSegmentationBlob(Morlen::CDnnBlob& blob)
{
    Korv::Assert(!blob.IsEmpty());
    Korv::Assert(blob.GetObjectCount() == 1);
    const int width = blob.GetWidth();
    const int height = blob.GetHeight();
    const int channelCount = blob.GetChannelsCount();
    Korv::Assert(channelCount >= 1);
    // Widened before multiplying, so that the product is not computed in int.
    const int64_t pixelCount = int64_t{width} * height;
    auto segmentation = std::make_unique<CBarcodeSegmentation>(Korv::CSize{width, height}, channelCount - 1);

    // The blob keeps the channels of a pixel together. The mask is gathered into its plane and activated there, and the
    // classes of each pixel are made probabilities in a row of their own, so that the blob is never copied whole.
    const std::span<const float> values = std::as_const(blob).GetBuffer();
    Korv::Assert(std::ssize(values) == pixelCount * channelCount);
    const Morlen::IMathEngine& engine = blob.GetMathEngine();
    const std::span<float> mask = segmentation->MaskPlane();
    // With 3 channels, the mask value of pixel 2 is at index 6 and its class values are at 7 and
    // 8.
    for (int64_t pixel = 0; pixel < pixelCount; ++pixel)
        mask[pixel] = values[pixel * channelCount];
    engine.VectorSigmoid(mask, mask);

    const int classCount = channelCount - 1;
    // An output with one channel has no classes, and the segmentation then holds just its mask.
    if (classCount > 0) {
        std::vector<float> classes(classCount);
        for (int64_t pixel = 0; pixel < pixelCount; ++pixel) {
            const std::span<const float> pixelClasses = values.subspan(pixel * channelCount + 1, classCount);
            // The softmax overwrites its input, so it works on this row and leaves the blob's
            // values as they were.
            std::ranges::copy(pixelClasses, classes.begin());
            engine.MatrixSoftmaxByRows(classes, 1, classCount, classes);
            for (int plane = 0; plane < classCount; ++plane)
                segmentation->GetClassPlane(plane)[pixel] = classes[plane];
        }
    }
    return segmentation;
}

std::unique_ptr<CBarcodeSegmentation> DecodeMergedSegmentationBlob(Morlen::CDnnBlob& blob)
{
    const CVolumeView<float> planes = CreateBlobVolumeView(blob, PlanarLayout);
    Korv::Assert(planes.Depth() >= 1);
    auto segmentation = std::make_unique<CBarcodeSegmentation>(planes.Size(), planes.Depth() - 1);
    // Plane 0 is the mask, so class plane 0 comes from plane 1 and the class count is one less
    // than the depth.
    copyValues(planes.GetPlane(0).Buffer(), segmentation->MaskPlane());
    for (int plane = 1; plane < planes.Depth(); ++plane)
        copyValues(planes.GetPlane(plane).Buffer(), segmentation->GetClassPlane(plane - 1));
    return segmentation;
}

} // namespace Pagora
