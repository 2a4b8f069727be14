// The module's two barcode networks, and how a gray image becomes their segmentation: "Barcodes.Finder.dnn" finds the
// barcodes and tells their classes, and "Barcodes.RawFinder.dnn" says whether an image is worth the finder's time.
#pragma once

#include "ObjectsExtraction/Barcodes/BarcodeSegmentation.h"
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Image/Image.h"
#include "Platform/Objects/BarcodeTypes.h"

#include <memory>
#include <string>

namespace Pagora {

enum class TBarcodeNetwork { Finder, RawFinder };

class CBarcodeSegmentationModel {
public:
    // The finder's output is a quarter of its input in each direction.
    static constexpr int FinderOutputScale = 4;

    // The network's file is read once per process; a missing or damaged one raises a check error that names it.
    explicit CBarcodeSegmentationModel(TBarcodeNetwork network);
    ~CBarcodeSegmentationModel();

    // Over the whole image at once.
    std::unique_ptr<CBarcodeSegmentation> Run(const Image::IImage& image);
    // Over overlapping tiles, whose outputs are blended. A tile that the launch criterion rejects for the requested
    // types is not shown to the network and counts as no barcode.
    std::unique_ptr<CBarcodeSegmentation> RunTiled(
        const Image::IImage& image, const CBarcodeTypeSet& requestedTypes, int outputScale);

private:
    // Outputs are blended across this distance, in pixels of the input.
    static constexpr int TileMergeMargin = 128;
    // The mask and the seven classes.
    static constexpr int FinderChannelCount = 8;

    TBarcodeNetwork type;
    std::string fileName;
    std::unique_ptr<DnnTools::CDnnWrapper> network;
    Morlen::CSourceLayer& source;
    Morlen::CSinkLayer& sink;

    // The network's output for the image, channel-last.
    Morlen::CDnnBlob& runOnce(const Image::IImage& image);
    Morlen::CDnnBlobPtr runOnTile(const Image::IImage& tile);
};

// The image as the networks see it: +1 for paper and -1 for ink, and 0 where the blob reaches beyond the image. The
// blob has one channel and is at least as large as the image.
void FillBarcodeInputBlob(const Image::IImage& image, Morlen::CDnnBlob& blob);

// A channel-last output of one object: the mask's logits, then the classes' logits.
std::unique_ptr<CBarcodeSegmentation> DecodeSegmentationBlob(Morlen::CDnnBlob& blob);
// A planar output whose values are probabilities already.
std::unique_ptr<CBarcodeSegmentation> DecodeMergedSegmentationBlob(Morlen::CDnnBlob& blob);

} // namespace Pagora
