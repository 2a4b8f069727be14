// Takes born-digital objects, which are kept in page pixels, into the working frame.
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/Rational.h"

namespace Pagora {

// What a length is multiplied by when the page is halved `level` times; a negative level doubles it.
Korv::rational GetReductionScale(int level);

// The container itself at level 0; otherwise a new one, on the current memory manager, of the scaled copies whose
// rectangles do not vanish, in the same order.
template<class Container>
Korv::CPtr<const Container> ScaleXObjects(const Container& source, int level)
{
    if (level == 0)
        return &source;
    const Korv::rational scale = GetReductionScale(level);
    auto scaled = Korv::MakeObject<Container>();
    scaled->SetBufferSize(source.Size());
    for (const auto& object : source) {
        auto copy = object->Stretch(scale);
        if (!copy->Rect().IsEmpty())
            scaled->Add(std::move(copy));
    }
    return scaled;
}

} // namespace Pagora
