#pragma once

namespace Pagora {

class CWordFragment;

namespace Pg7CjkObjectClassifier {

// Whether the fragment looks like a CJK character or a part of one, by fixed rules over its size and its raster
// statistics. A fragment without raster info is an internal error.
bool IsCjkLetter(const CWordFragment& fragment, int resolution);

} // namespace Pg7CjkObjectClassifier

} // namespace Pagora
