// Finds upright faces that look at the camera.
//
// The faces on a document are its identity photos, so they are sought on a gray copy of the image reduced to
// `FaceSearchResolution`, which has a ninth of the pixels of a 300 dpi page. The smallest face found is about 80 pixels
// across at that resolution: 0.8 inch, 20 millimetres on paper; smaller ones are missed. An image of a lower or unknown
// resolution is searched as it is.
#pragma once

#include "Platform/Image/Image.h"

#include <vector>

namespace Image {

// In dots per inch.
inline constexpr int FaceSearchResolution = 100;

// Registered as "Image.Analysis.FaceDetectorParams". The detector has nothing to tune.
class IFaceDetectorParams : public virtual Korv::IObject {};

// Registered as "Image.Analysis.FaceDetector".
class IFaceDetector : public virtual Korv::IObject {
public:
    // One rectangle a face, in pixels of the image and inside it, ordered by top and then left. Any colour type.
    virtual std::vector<Korv::CRect> Detect(const IImage& image, const IFaceDetectorParams& params) const = 0;
};

} // namespace Image
