// The launch criterion of the barcode finder: a small network that says whether an image may hold a barcode at all,
// so that the finder can skip the images that cannot.
#pragma once

#include "ObjectsExtraction/Barcodes/BarcodeDetector.h"

namespace Pagora {

class CBarcodeDetector::CInstanceClassifier : private CDebugInfoLogger {
public:
    // Reads "Barcodes.RawFinder.dnn" the first time a process needs it.
    CInstanceClassifier();
    ~CInstanceClassifier();
    CInstanceClassifier(const CInstanceClassifier&) = delete;
    CInstanceClassifier& operator=(const CInstanceClassifier&) = delete;

    // Whether the finder should run on the image. The image must be gray, with sides that are multiples of 64 up to
    // 2048, unless the types are of those that are always searched for.
    bool Classify(const Image::IImage& image, const CBarcodeTypeSet& requestedTypes) const;

private:
    // The network sees the image with a white frame of this width around it, so that codes at the border count.
    static constexpr int FrameWidth = 32;
    static constexpr int MaxImageSide = 2048;
    static constexpr int ImageSideUnit = 64;

    std::unique_ptr<CBarcodeSegmentationModel> model;

    static bool isClassifiableImage(const Image::IImage& image);
};

} // namespace Pagora
