#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"

namespace Pagora {

// The `Kind` of a texture region, from the coarsest pattern to the finest. It tells the eraser how hard to rub.
enum class TTextureKind {
    Coarse = 0,
    // Its elements touch each other at their corners.
    CoarseTouching = 1,
    Fine = 2,
    CleanDots = 3
};

// A value out of range is an internal error.
inline TTextureKind GetTextureKind(const ITextureRegion& region)
{
    const int kind = region.GetKind();
    Korv::Assert(0 <= kind && kind < ITextureRegion::KindCount);
    return static_cast<TTextureKind>(kind);
}

constexpr bool IsFineTexture(TTextureKind kind)
{
    return kind >= TTextureKind::Fine;
}

// Whether a region inside another is a texture of its own, which only a finer one is.
constexpr bool AreTextureKindsCompatible(TTextureKind inner, TTextureKind outer)
{
    return inner > outer;
}

} // namespace Pagora
