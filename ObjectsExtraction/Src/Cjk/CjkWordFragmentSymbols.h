#pragma once

#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsClassifierCache.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/RleImageData.h"
#include "Platform/Objects/WordFragment.h"

namespace Pagora {

// The symbols into which a CJK word fragment has been split. The fragment must outlive them.
class CCjkWordFragmentSymbols {
public:
    // The boxes are in the coordinates of the fragment's image, in order along the line. Empty ones are dropped.
    CCjkWordFragmentSymbols(const CWordFragment& fragment, const Image::IImage& image, std::vector<CSRect> boxes);

    const CWordFragment& Fragment() const { return *fragment; }
    const std::vector<CSRect>& Boxes() const { return boxes; }
    int Count() const { return static_cast<int>(boxes.size()); }

    // The first call of either cuts the images of all the symbols.
    const CRLEImageData& GetSymbolImage(int index) const { return *getCutSymbol(index).Image; }
    const CCjkSymbolKey& GetSymbolKey(int index) const { return getCutSymbol(index).Key; }

private:
    struct CCutSymbol {
        Korv::CPtr<const CRLEImageData> Image;
        CCjkSymbolKey Key;
    };

    const CWordFragment* fragment;
    Korv::CPtr<const Image::IImage> image;
    std::vector<CSRect> boxes;
    // The images must last as long as this object, whatever manager is current when they are cut.
    Korv::IMemoryManager* memoryManager = &Korv::CurrentMemoryManager();
    mutable std::vector<CCutSymbol> cutSymbols;

    const CCutSymbol& getCutSymbol(int index) const;
};

} // namespace Pagora
