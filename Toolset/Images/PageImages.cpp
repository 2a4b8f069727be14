/*
 * Erases specks region by region, each pass working on the result of the one before.
 */
#include "Toolset/Images/PageImages.h"

#include "Toolset/Images/ImageTransforms.h"

namespace Pagora {

Korv::CPtr<const Image::IImage> RemoveGarbageObjects(const Image::IImage& image, const IGarbageRegions& regions)
{
    Korv::CPtr<const Image::IImage> result = &image;
    for (const IGarbageRegion* entry : regions.GetAll()) {
        const IGarbageRegion& garbage = Korv::NotNull(entry);
        // Checked per region, so an empty list accepts an image of another colour type.
        Korv::Assert(IsBWImage(*result));
        result = RemoveGarbage(*result, *garbage.GetRegion(), garbage.GetGarbageSize());
    }
    return result;
}

} // namespace Pagora
