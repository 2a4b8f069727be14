// What punctuation marks look like, judged by their sides and their strokes. A fragment without raster info has none
// of these shapes. An orientation is that of the line in which the mark stands.
#pragma once

#include "Platform/Objects/WordFragment.h"

namespace Pagora {

// Whether neither exceeds the other by more than a fifth.
constexpr bool AreSimilarSizes(int64_t a, int64_t b)
{
    return 5 * a <= 6 * b + 1 && 5 * b <= 6 * a + 1;
}

// One short stroke across the line: a comma or an apostrophe.
bool IsMarkShape(const CWordFragment& fragment, TOrientation orientation);
bool IsDashShape(const CWordFragment& fragment, TOrientation orientation);
// A full stop, or the dot of an i.
bool IsSquareDotShape(const CWordFragment& fragment);
// One or two such strokes that fill a roughly square place: a dot, or a double quote.
bool IsDotShape(const CWordFragment& fragment, TOrientation orientation = TOrientation::Horizontal);
// Two square dots, one above the other.
bool IsColonShape(const CWordFragment& fragment);

} // namespace Pagora
