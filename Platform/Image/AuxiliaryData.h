// Data that a host keeps with a page image and that has to follow whatever is done to the image.
//
// Such objects never change. Each operation gives the data for the transformed image: a new object, the same one when
// the transform does not affect it, or null when there is nothing to give.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"

namespace Image {

class IAuxiliaryData : public virtual Korv::IObject {
public:
    using CDataPtr = Korv::CPtr<const IAuxiliaryData>;

    virtual bool IsValid() const = 0;
    virtual bool IsCompatibleWithImageSize(Korv::CSize size) const = 0;

    virtual CDataPtr CreateStretchedCopy(Korv::CSize size, int resolution) const = 0;
    virtual CDataPtr CreateRotatedCopy(const Korv::rational& degrees) const = 0;
    virtual CDataPtr CreateMirroredCopy(TMirrorDirection direction) const = 0;
    virtual CDataPtr CreateInvertedCopy() const = 0;
    virtual CDataPtr CreateCutCopy(const IRegion& region) const = 0;
};

} // namespace Image

namespace ImageDocument {

// The same, as a document of several pages sees it.
class IAccessoryDataItem : public virtual Korv::IObject {
public:
    using CItemPtr = Korv::CPtr<const IAccessoryDataItem>;

    virtual CItemPtr CreateCutAccessoryItem(const Korv::CRect& rect) const = 0;
    virtual CItemPtr CreateInvertedAccessoryItem() const = 0;
    virtual CItemPtr CreateRotatedAccessoryItem(const Korv::rational& degrees) const = 0;
    virtual CItemPtr CreateMirroredAccessoryItem(bool isLeftRight) const = 0;
};

} // namespace ImageDocument
