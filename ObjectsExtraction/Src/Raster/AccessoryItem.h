#pragma once

#include "Platform/Image/AuxiliaryData.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

// For an interface that is both auxiliary data of an image and an accessory item of a document: answers as the second
// by asking the first.
template<class Interface>
class CAccessoryItem : public Interface {
public:
    using CDataPtr = Image::IAuxiliaryData::CDataPtr;
    using CItemPtr = ImageDocument::IAccessoryDataItem::CItemPtr;

    CItemPtr CreateCutAccessoryItem(const Korv::CRect& rect) const override
    {
        return asItem(this->CreateCutCopy(*CreateRegionFromRect(rect)));
    }
    CItemPtr CreateInvertedAccessoryItem() const override { return asItem(this->CreateInvertedCopy()); }
    CItemPtr CreateRotatedAccessoryItem(const Korv::rational& degrees) const override
    {
        return asItem(this->CreateRotatedCopy(degrees));
    }
    CItemPtr CreateMirroredAccessoryItem(bool isLeftRight) const override
    {
        using enum Image::TMirrorDirection;
        return asItem(this->CreateMirroredCopy(isLeftRight ? LeftRight : TopBottom));
    }

private:
    static CItemPtr asItem(const CDataPtr& data) { return dynamic_cast<const Interface*>(data.Get()); }
};

} // namespace Pagora
