// Connected black areas, and the part of a page object that lists the ones it is made of.
#pragma once

#include "Platform/Korv/SmallVector.h"
#include "Platform/Objects/RectangularObjectsContainer.h"

namespace Pagora {

class CDottedSeparator;

// Statistics of black pixels that add up when areas are joined. A stroke is a run of black pixels.
struct CRasterProperties {
    int BlackPixelCount = 0;
    // The white holes.
    int LoopCount = 0;
    int HorizontalStrokeCount = 0;
    int VerticalStrokeCount = 0;
    int16_t MaxHorizontalStroke = 1;
    int16_t MaxVerticalStroke = 1;

    constexpr int StrokeCount(TOrientation orientation) const
    {
        return orientation == TOrientation::Horizontal ? HorizontalStrokeCount : VerticalStrokeCount;
    }
    constexpr int MaxStroke(TOrientation orientation) const
    {
        return orientation == TOrientation::Horizontal ? MaxHorizontalStroke : MaxVerticalStroke;
    }
    [[nodiscard]] constexpr CRasterProperties Transposed() const
    {
        return {BlackPixelCount, LoopCount, VerticalStrokeCount, HorizontalStrokeCount, MaxVerticalStroke,
            MaxHorizontalStroke};
    }

    constexpr CRasterProperties& operator+=(const CRasterProperties& other)
    {
        BlackPixelCount += other.BlackPixelCount;
        LoopCount += other.LoopCount;
        HorizontalStrokeCount += other.HorizontalStrokeCount;
        VerticalStrokeCount += other.VerticalStrokeCount;
        MaxHorizontalStroke = std::max(MaxHorizontalStroke, other.MaxHorizontalStroke);
        MaxVerticalStroke = std::max(MaxVerticalStroke, other.MaxVerticalStroke);
        return *this;
    }
    friend constexpr bool operator==(const CRasterProperties&, const CRasterProperties&) = default;
};

// Whether the density and the stroke counts are those of upright letters. The caller tests the height.
bool IsLetterLikeComponent(const CSRect& rect, const CRasterProperties& properties);

// The part of an object that may be light on dark.
class CWithPolarity {
public:
    bool IsInverted() const { return isInverted; }
    void SetInverted(bool value) { isInverted = value; }

private:
    bool isInverted = false;
};

class CRasterComponent : public CRectangularObject, public CWithPolarity {
public:
    // Scratch fields: whoever uses one resets it first.
    mutable const CDottedSeparator* DotOwner = nullptr;
    mutable int Mark = 0;

    explicit CRasterComponent(const CSRect& rect = {}, const CRasterProperties& properties = {}) :
        CRectangularObject(rect), properties(properties)
    {}

    const CRasterProperties& Properties() const { return properties; }
    CRasterProperties& Properties() { return properties; }

private:
    CRasterProperties properties;
};

using CRasterComponents = CRectangularObjectsContainer<CRasterComponent>;
using CRasterComponentsMap = CRasterComponents::CMap;

// The components of a page object, with their statistics summed.
class CRasterObjectInfo : public Korv::CFastObject {
public:
    // Most objects are a single component, which then needs no block of its own.
    using CComponents = Korv::CSmallVector<Korv::CPtr<const CRasterComponent>, 1>;

    // An object that was not traced as components, such as a rule, has statistics alone.
    explicit CRasterObjectInfo(const CRasterProperties& properties = {}, CComponents components = {}) :
        properties(properties), components(std::move(components))
    {}

    const CRasterProperties& Properties() const { return properties; }
    CRasterProperties& Properties() { return properties; }
    const CComponents& Components() const { return components; }
    int ComponentCount() const { return static_cast<int>(components.size()); }

    void AddComponent(const CRasterComponent& component)
    {
        properties += component.Properties();
        components.emplace_back(&component);
    }
    void Merge(const CRasterObjectInfo& other);

private:
    CRasterProperties properties;
    CComponents components;
};

// The part of an object that may have been found in the raster.
class CWithRasterInfo {
public:
    // Null when it has no black pixels of its own.
    const CRasterObjectInfo* RasterInfo() const { return rasterInfo; }
    CRasterObjectInfo* RasterInfo() { return rasterInfo; }
    void SetRasterInfo(Korv::CPtr<CRasterObjectInfo> info) { rasterInfo = std::move(info); }

    // An internal error without raster info.
    const CRasterProperties& Properties() const { return rasterInfo->Properties(); }
    // Empty without raster info.
    std::span<const Korv::CPtr<const CRasterComponent>> Components() const
    {
        if (rasterInfo == nullptr)
            return {};
        return rasterInfo->Components();
    }

private:
    Korv::CPtr<CRasterObjectInfo> rasterInfo;
};

} // namespace Pagora
