#pragma once

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/ExtendedRleImage.h"

#include <memory>
#include <vector>

namespace Pagora {

struct CComponentsWithRasters {
    CRasterComponentsList Components;
    // Shows exactly these components, which must outlive it.
    Korv::CPtr<CExtendedRleImage> RleImage;
    // Only where asked for: the places in `Components` of the same components in the order in which `Extract` lists
    // them, so that one labelling of an image can serve both.
    std::vector<int> EndOrder;
};

class CRasterComponentsLabeller;

// Components in the order in which they start, whose run-length image is only made once a caller asks for it. Until
// then the labelling keeps the area of every stroke, in a third of the room that the image takes, so that a caller that
// turns out to need the components alone never makes the image.
class CLabelledComponents {
public:
    CLabelledComponents(CComponentsWithRasters found, std::unique_ptr<CRasterComponentsLabeller> labeller);
    CLabelledComponents(CLabelledComponents&& other) noexcept;
    CLabelledComponents& operator=(CLabelledComponents&& other) noexcept;
    ~CLabelledComponents();

    // Without the run-length image until `MakeRleImage`.
    CComponentsWithRasters& Found() { return found; }
    // The first call makes the image, on the current memory manager, and lets the labelling go.
    void MakeRleImage();

private:
    CComponentsWithRasters found;
    std::unique_ptr<CRasterComponentsLabeller> labeller;
};

// The pixels of an image that make its components.
enum class TComponentPixels {
    Black,
    // The black of the inverted image, read without making it. The components are marked as inverted.
    White
};

// Whether components come with their run-length image.
enum class TComponentRaster { Without, With };

// Whether components in the order of their start come with their places in the order of their end.
enum class TComponentEndOrder { Without, With };

// Turns a black-and-white image into its 8-connected black areas. Specks are dropped, and on a page with too many
// components, such as a halftone, the smallest go as well.
class CRasterComponentsExtractor {
public:
    // Sizes are those of a component's larger side.
    struct CParams {
        bool RemoveSmallComponents = true;
        CPoints MinComponentSize{1, 2};

        // Components below `SizeLimit` may be removed while there are more than `CountLimit`, and more than `AreaRatio`
        // for each pixel of the rectangle around them all.
        bool ThinOutByPageArea = true;
        CPoints SizeLimit{4};
        int CountLimit = 5000;
        Korv::rational AreaRatio{1, 150};

        // The same with a count that does not depend on the page. The extractor sets it by the resolution.
        bool ThinOutByFixedLimit = true;
        int FixedCountLimit = 0;
        CPoints FixedSizeLimit{4};
    };

    // May be changed before extracting.
    CParams Params;

    // `isInverted` only marks the components: the caller has inverted the image.
    explicit CRasterComponentsExtractor(const Image::IImage& image, bool isInverted = false);
    CRasterComponentsExtractor(const Image::IImage& image, TComponentPixels pixels);

    // Components come roughly in the order in which they end, from the top.
    CRasterComponentsList Extract() const;
    // The same components, roughly in the order in which they start.
    CComponentsWithRasters ExtractWithRasters(TComponentEndOrder endOrder = TComponentEndOrder::Without) const;
    // The same, with the run-length image left to be made; the result holds the image until then.
    CLabelledComponents ExtractLabelled(TComponentEndOrder endOrder = TComponentEndOrder::Without) const;
    // Those same components without their run-length image, which costs the memory of every stroke of the page.
    CRasterComponentsList ExtractInStartOrder() const;
    // In the order in which they start, with the run-length image only where it is asked for.
    CComponentsWithRasters ExtractInStartOrder(TComponentRaster raster) const;

    // In pixels.
    int GetMinComponentSize() const { return Params.MinComponentSize.ToPixels(resolution); }

private:
    Korv::CPtr<const Image::IImage> image;
    bool isInverted;
    TComponentPixels pixels;
    int resolution;

    CRasterComponentsExtractor(const Image::IImage& image, bool isInverted, TComponentPixels pixels);

    int minKeptSize() const;
};

// Moves whole size classes of components to `removed`, the smallest first, until at most `countLimit` are left. Those
// of `sizeLimit` pixels or more always stay.
void ThinOutSmallComponents(
    int countLimit, int sizeLimit, CRasterComponentsList& components, CRasterComponentsList& removed);

// Rounds up, and stops at the largest int.
int ScaleByRational(int64_t value, Korv::rational ratio);

} // namespace Pagora
