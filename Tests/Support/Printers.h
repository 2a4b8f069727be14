// How values appear in the messages of failed tests.
#pragma once

#include "Inc/SRect.h"
#include "Platform/Objects/Quality.h"

#include <ostream>

namespace Korv {

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload must stay in the
// namespace of CRect.
inline void PrintTo(const CRect& rect, std::ostream* stream)
{
    *stream << '{' << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << '}';
}

// Printed as a fraction, since rounded decimals could make two unequal values look the same.
inline void PrintTo(rational value, std::ostream* stream)
{
    *stream << value.Numerator() << '/' << value.Denominator();
}

} // namespace Korv

namespace Pagora {

inline void PrintTo(const CSRect& rect, std::ostream* stream)
{
    PrintTo(rect.ToRect(), stream);
}

// The brackets show that End is not part of the interval.
inline void PrintTo(CInterval interval, std::ostream* stream)
{
    *stream << '[' << interval.Begin << ", " << interval.End << ')';
}

inline void PrintTo(CQuality quality, std::ostream* stream)
{
    *stream << quality.Value();
}

} // namespace Pagora
