#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

// Joins small fragments that nearly touch, such as the pieces of a broken glyph, as long as they stay letter-sized.
class CLettersBuilder {
public:
    explicit CLettersBuilder(int resolution) : resolution(resolution) {}

    // Leaves the list sorted from the top, whatever the fragments' orientation.
    void Build(CWordFragmentsList& fragments) const;

private:
    class CBuilder;

    int resolution;
};

} // namespace Pagora
