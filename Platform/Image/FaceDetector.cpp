#include "Platform/Image/FaceDetector.h"

#include "Platform/Image/ImageLines.h"
#include "Platform/Image/Internal/Operations.h"
#include "Platform/Korv/Factory.h"

#include <dlib/image_processing/frontal_face_detector.h>

namespace Image {

namespace {

dlib::array2d<dlib::rgb_pixel> toPicture(const IImage& image)
{
    const CRgbImageReader reader(*ToColor(image));
    dlib::array2d<dlib::rgb_pixel> picture(reader.Height(), reader.Width());
    for (int y = 0; y < picture.nr(); ++y) {
        const uint8_t* bgr = reader.Line(y).data();
        for (int x = 0; x < picture.nc(); ++x, bgr += 3)
            picture[y][x] = {bgr[2], bgr[1], bgr[0]};
    }
    return picture;
}

class CFaceDetector final : public IFaceDetector {
public:
    std::vector<Korv::CRect> Detect(const IImage& image, const IFaceDetectorParams&) const override
    {
        // Unpacking the model takes a third of a second. A run changes the detector, so each works on its own copy.
        static const dlib::frontal_face_detector trained = dlib::get_frontal_face_detector();
        dlib::frontal_face_detector detector = trained;

        std::vector<Korv::CRect> faces;
        for (const dlib::rectangle& found : detector(toPicture(image))) {
            const Korv::CRect face = GetImageRect(image)
                & Korv::CRect(static_cast<int>(found.left()), static_cast<int>(found.top()),
                    static_cast<int>(found.right() + 1), static_cast<int>(found.bottom() + 1));
            if (!face.IsEmpty())
                faces.push_back(face);
        }
        std::stable_sort(faces.begin(), faces.end(), [](const Korv::CRect& a, const Korv::CRect& b) {
            return std::tie(a.Top, a.Left) < std::tie(b.Top, b.Left);
        });
        return faces;
    }
};

class CFaceDetectorParams final : public IFaceDetectorParams {};

const Korv::CClassRegistrar<CFaceDetector> detectorRegistrar("Image.Analysis.FaceDetector");
const Korv::CClassRegistrar<CFaceDetectorParams> paramsRegistrar("Image.Analysis.FaceDetectorParams");

} // namespace

} // namespace Image
