#pragma once

#include "ObjectsExtraction/Src/Conversion/ObjectCopies.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/ProbabilityImage.h"

namespace Pagora {

// Takes a part of a page into another frame, with only the objects that born-digital content supports there. They are
// cut to the bounds of the part and lose whatever rests on the raster.
class CAuxObjectsConverter {
public:
    // The clip is in the source frame. With shiftToOrigin, its bounds become the page.
    CAuxObjectsConverter(
        TOrientationConversion conversion, const CSRect& sourcePage, const Image::IRegion& clip, bool shiftToOrigin);

    const CFrameChange& Change() const { return change; }
    const CSRect& Page() const { return page; }

    template<class T>
    Korv::CPtr<CRectangularObjectsContainer<T>> Convert(const CRectangularObjectsContainer<T>* source) const
    {
        return ConvertEach(source, [this](const T& object) { return convert(object); });
    }

    // White images of the page's size, or of the transposed page's, with the source's resolution.
    Korv::CPtr<Image::IImage> CreateBlankBWImage(const Image::IImage* source) const;
    Korv::CPtr<Image::IImage> CreateBlankTransposedBWImage(const Image::IImage* source) const;
    // Without an image when the source has none.
    Korv::CPtr<CExtendedRleImage> CreateBlankExtendedRleImage(const CExtendedRleImage* source) const;
    Korv::CPtr<CProbabilityImage> CreateBlankProbabilityImage(int resolution) const;

private:
    CFrameChange change;
    Korv::CPtr<const Image::IRegion> clip;
    CSRect clipBounds;
    Korv::CPtr<const Image::IRegion> convertedClip;
    CSRect convertedBounds;
    Korv::CPoint shift;
    CSRect page;

    // Null for an object that is left out.
    template<class T>
    Korv::CPtr<T> convert(const T& source) const
    {
        if constexpr (std::derived_from<T, CWithXInfo>) {
            if (source.XInfo() == nullptr)
                return nullptr;
        }
        const CSRect rect = change.ConvertRectOrientation(source.Rect()) & convertedBounds;
        if (rect.IsEmpty() || !meetsClip(source))
            return nullptr;
        Korv::CPtr<T> copy = CopyToFrame(source, rect.Shifted(shift.X, shift.Y), change);
        convertShape(source, *copy);
        return copy;
    }

    bool meetsClip(const CRectangularObject& object) const { return meetsClip(object.Rect()); }
    bool meetsClip(const CSRect& rect) const;
    bool meetsClip(const CWithRegion<COrientedObject>& object) const;
    bool meetsClip(const CWordFragment& word) const;

    void convertShape(const CRectangularObject&, CRectangularObject&) const {}
    void convertShape(const CWithRegion<COrientedObject>& source, CWithRegion<COrientedObject>& copy) const;
    void convertShape(const CWordFragment& source, CWordFragment& copy) const;
};

} // namespace Pagora
