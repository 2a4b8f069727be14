// Finds upright faces that look at the camera.
#pragma once

#include "Platform/Image/Image.h"

#include <vector>

namespace Image {

// Registered as "Image.Analysis.FaceDetectorParams". The detector has nothing to tune.
class IFaceDetectorParams : public virtual Korv::IObject {};

// Registered as "Image.Analysis.FaceDetector".
class IFaceDetector : public virtual Korv::IObject {
public:
    // One rectangle a face, inside the image, ordered by top and then left.
    virtual std::vector<Korv::CRect> Detect(const IImage& image, const IFaceDetectorParams& params) const = 0;
};

} // namespace Image
