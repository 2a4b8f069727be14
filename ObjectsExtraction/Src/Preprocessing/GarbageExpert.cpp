#include "ObjectsExtraction/Src/Preprocessing/GarbageExpert.h"

#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/PageImages.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

Korv::CPtr<const Image::IImage> RemoveGarbageInRegions(const Image::IImage& image, const IGarbageRegions& regions)
{
    // The regions of dark specks on a light ground, and of light specks on a dark one; each keeps its order.
    const std::array groups{CreatePageRegions<IGarbageRegion>(), CreatePageRegions<IGarbageRegion>()};
    for (IGarbageRegion* region : regions.GetAll()) {
        const int inverted = Korv::NotNull(region).GetInverted();
        Korv::Assert(inverted == 0 || inverted == 1);
        AppendRegion(*groups[inverted], region);
    }

    Korv::CPtr<const Image::IImage> result = &image;
    if (groups[0]->GetCount() > 0)
        result = RemoveGarbageObjects(*result, *groups[0]);
    if (groups[1]->GetCount() > 0) {
        const auto whole = CreateRegionFromRect({0, 0, result->GetWidth(), result->GetHeight()});
        result = InvertImage(*result, *whole);
        result = RemoveGarbageObjects(*result, *groups[1]);
        result = InvertImage(*result, *whole);
    }
    return result;
}

} // namespace Pagora
