/*
 * Keeps the boxes of one fragment's symbols and, when an image or key is first asked for, cuts
 * them all in one pass.
 */
#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentSymbols.h"

#include "Toolset/Images/RleImagesCutter.h"

namespace Pagora {

CCjkWordFragmentSymbols::CCjkWordFragmentSymbols(
    const CWordFragment& fragment, const Image::IImage& image, std::vector<CSRect> boxes) :
    fragment(&fragment),
    image(&image), boxes(std::move(boxes))
{
    // The parameter boxes has been moved from by now, so this-> is needed to reach the member.
    std::erase_if(this->boxes, [](const CSRect& box) { return box.IsEmpty(); });
}

const CCjkWordFragmentSymbols::CCutSymbol& CCjkWordFragmentSymbols::getCutSymbol(int index) const
{
    Korv::Assert(0 <= index && index < Count());
    if (cutSymbols.empty()) {
        const Korv::CMemoryManagerSwitcher ownMemory(memoryManager);
        const std::vector<Korv::CPtr<CRLEImageData>> images = CRleImagesCutter(*image, boxes).Cut();
        // A box starting at 3 in a fragment whose left is 100 enters the key at 103.
        const CSRect& place = fragment->Rect();
        cutSymbols.reserve(images.size());
        for (size_t i = 0; i < images.size(); ++i)
            cutSymbols.push_back({images[i], {boxes[i].Shifted(place.Left, place.Top), *images[i]}});
    }
    return cutSymbols[index];
}

} // namespace Pagora
