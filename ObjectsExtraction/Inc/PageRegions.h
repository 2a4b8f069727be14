// The regions of a page that image cleaning treats apart. The module finds them, or the host names them in advance.
// Regions and collections are created by their registered names, and can be stored in an archive.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Image/Region.h"

namespace Pagora {

// What the four kinds have in common; Kind is the interface of one of them. Every property is -1 until it is set.
// Setters take any value, and the validation services tell whether the result is fit for use.
template<class Kind>
class IPageRegion : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<Kind> Duplicate() const = 0;
    virtual bool IsEqual(const Kind& other) const = 0;

    // In page pixels.
    virtual CSRect GetRect() const = 0;
    // Drops the exact region.
    virtual void SetRect(const CSRect& rect) = 0;
    virtual bool IsRectangular() const = 0;
    // The exact region, or else a new one of the rectangle.
    virtual Korv::CPtr<const Image::IRegion> GetRegion() const = 0;
    // Keeps a copy, and sets the rectangle to its bounds.
    virtual void SetRegion(const Image::IRegion& region) = 0;

    // 1 for light on dark, 0 for dark on light.
    virtual int GetInverted() const = 0;
    virtual void SetInverted(int value) = 0;
};

// A background of small black elements.
class ITextureRegion : public IPageRegion<ITextureRegion> {
public:
    static constexpr std::string_view ClassName = "Pagora.TextureRegion";
    static constexpr std::string_view CollectionClassName = "Pagora.TextureRegions";
    static constexpr int KindCount = 4;

    virtual int GetKind() const = 0;
    virtual void SetKind(int value) = 0;
    // The black pixels and the longer side of a typical element.
    virtual int GetElementMass() const = 0;
    virtual void SetElementMass(int value) = 0;
    virtual int GetElementSize() const = 0;
    virtual void SetElementSize(int value) = 0;
};

// Text whose strokes are riddled with holes.
class IPorousTextRegion : public IPageRegion<IPorousTextRegion> {
public:
    static constexpr std::string_view ClassName = "Pagora.PorousTextRegion";
    static constexpr std::string_view CollectionClassName = "Pagora.PorousTextRegions";
};

// Specks to be removed. Only a host names such regions.
class IGarbageRegion : public IPageRegion<IGarbageRegion> {
public:
    static constexpr std::string_view ClassName = "Pagora.GarbageRegion";
    static constexpr std::string_view CollectionClassName = "Pagora.GarbageRegions";

    // The longer side of the largest speck, in pixels.
    virtual int GetGarbageSize() const = 0;
    virtual void SetGarbageSize(int value) = 0;
    // The host's own positive number; the module only carries it along.
    virtual int GetAuxiliaryValue() const = 0;
    virtual void SetAuxiliaryValue(int value) = 0;
};

// Text printed as separate dots.
class IMatrixPrinterRegion : public IPageRegion<IMatrixPrinterRegion> {
public:
    static constexpr std::string_view ClassName = "Pagora.MatrixPrinterRegion";
    static constexpr std::string_view CollectionClassName = "Pagora.MatrixPrinterRegions";

    virtual int GetPixelsPerPoint() const = 0;
    virtual void SetPixelsPerPoint(int value) = 0;
};

// Regions of one kind, in order. An entry may be null. An index out of range is an internal error and changes nothing.
template<class Kind>
class IPageRegions : public virtual Korv::IObject {
public:
    using CRegion = Kind;
    static constexpr std::string_view ClassName = Kind::CollectionClassName;

    virtual int GetCount() const = 0;
    virtual Kind* GetAt(int index) const = 0;
    // Before the entry at the index; the count stands for the end.
    virtual void InsertAt(Kind* region, int index) = 0;
    virtual void DeleteAt(int index) = 0;
    virtual void DeleteAll() = 0;

    // The entries as they are now, for a range-for.
    std::vector<Kind*> GetAll() const
    {
        std::vector<Kind*> regions;
        for (int index = 0; index < GetCount(); ++index)
            regions.push_back(GetAt(index));
        return regions;
    }
};

using ITextureRegions = IPageRegions<ITextureRegion>;
using IPorousTextRegions = IPageRegions<IPorousTextRegion>;
using IGarbageRegions = IPageRegions<IGarbageRegion>;
using IMatrixPrinterRegions = IPageRegions<IMatrixPrinterRegion>;

template<class Kind>
void AppendRegion(IPageRegions<Kind>& regions, std::type_identity_t<Kind>* region)
{
    regions.InsertAt(region, regions.GetCount());
}

} // namespace Pagora
