#include "Platform/Image/FaceDetector.h"

#include "Platform/Image/ImageLines.h"
#include "Platform/Image/Internal/FaceDetectorModel.h"
#include "Platform/Image/Internal/Operations.h"
#include "Platform/Korv/Factory.h"

#include <dlib/image_processing/frontal_face_detector.h>

#include <sstream>

namespace Image {

namespace {

dlib::frontal_face_detector loadDetector()
{
    const std::span<const unsigned char> model = GetFaceDetectorModel();
    std::istringstream in(std::string(model.begin(), model.end()));
    dlib::frontal_face_detector detector;
    dlib::deserialize(detector, in);
    return detector;
}

// Along one axis: the length of the searched copy.
int searchedLength(int length, int resolution)
{
    if (resolution <= FaceSearchResolution)
        return length;
    return std::max(1, static_cast<int>((int64_t{length} * FaceSearchResolution + resolution / 2) / resolution));
}

// The image in gray at the search resolution. It is made gray first, so that black and white is averaged into shades
// rather than picked, and colour is averaged over one channel rather than three; line by line, so that the page is
// never held in gray at full size.
Korv::CPtr<const IImage> reduceForSearch(const IImage& image)
{
    const CImageInfo& info = image.GetInfo();
    const CImageInfo reduced{searchedLength(info.Width, info.HorizontalResolution),
        searchedLength(info.Height, info.VerticalResolution), std::min(info.HorizontalResolution, FaceSearchResolution),
        std::min(info.VerticalResolution, FaceSearchResolution)};
    if (reduced != info)
        return StretchToGrayByAveraging(image, reduced);
    return image.GetColorType() == TColorType::Gray ? Korv::CPtr<const IImage>(&image) : ToGray(image);
}

// The detector learnt from photographs, which keep brightness where the image keeps ink.
dlib::array2d<unsigned char> toPicture(const IImage& gray)
{
    const CGrayImageReader reader(gray);
    dlib::array2d<unsigned char> picture(reader.Height(), reader.Width());
    for (int y = 0; y < picture.nr(); ++y) {
        const std::span<const uint8_t> ink = reader.Line(y);
        for (int x = 0; x < picture.nc(); ++x)
            picture[y][x] = static_cast<unsigned char>(BlackColor.Gray - ink[x]);
    }
    return picture;
}

// From a pixel edge of the searched copy to the image's, growing outward so that the face stays covered.
int edgeInImage(long edge, int searchedLength, int length, bool isEnd)
{
    const int64_t scaled = int64_t{edge} * length;
    return static_cast<int>(isEnd ? (scaled + searchedLength - 1) / searchedLength : scaled / searchedLength);
}

class CFaceDetector final : public IFaceDetector {
public:
    std::vector<Korv::CRect> Detect(const IImage& image, const IFaceDetectorParams&) const override
    {
        // A run changes the detector, so each works on its own copy.
        static const dlib::frontal_face_detector trained = loadDetector();
        dlib::frontal_face_detector detector = trained;

        std::vector<dlib::rectangle> found;
        Korv::CSize searched;
        {
            const Korv::CPtr<const IImage> gray = reduceForSearch(image);
            searched = GetImageSize(*gray);
            found = detector(toPicture(*gray));
        }
        std::vector<Korv::CRect> faces;
        for (const dlib::rectangle& rect : found) {
            const Korv::CRect face = GetImageRect(image)
                & Korv::CRect(edgeInImage(rect.left(), searched.Width, image.GetWidth(), false),
                    edgeInImage(rect.top(), searched.Height, image.GetHeight(), false),
                    edgeInImage(rect.right() + 1, searched.Width, image.GetWidth(), true),
                    edgeInImage(rect.bottom() + 1, searched.Height, image.GetHeight(), true));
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
