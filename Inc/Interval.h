#pragma once

#include <algorithm>

namespace Pagora {

// The half-open range [Begin, End) that something covers on one axis.
struct CInterval {
    int Begin = 0;
    int End = 0;

    constexpr int Length() const { return End - Begin; }
    constexpr int Center() const { return (Begin + End) / 2; }
    constexpr bool IsEmpty() const { return Begin >= End; }
    constexpr bool Contains(int position) const { return Begin <= position && position < End; }
    constexpr bool Contains(CInterval other) const { return Begin <= other.Begin && other.End <= End; }
    [[nodiscard]] constexpr CInterval Inflated(int margin) const { return {Begin - margin, End + margin}; }

    friend constexpr bool operator==(CInterval, CInterval) = default;
};

// The length of the common part; when there is a gap, minus its width.
constexpr int SignedOverlap(CInterval a, CInterval b)
{
    return std::min(a.End, b.End) - std::max(a.Begin, b.Begin);
}

constexpr int Overlap(CInterval a, CInterval b)
{
    return std::max(0, SignedOverlap(a, b));
}

constexpr int Gap(CInterval a, CInterval b)
{
    return std::max(0, -SignedOverlap(a, b));
}

constexpr CInterval Hull(CInterval a, CInterval b)
{
    return {std::min(a.Begin, b.Begin), std::max(a.End, b.End)};
}

} // namespace Pagora
