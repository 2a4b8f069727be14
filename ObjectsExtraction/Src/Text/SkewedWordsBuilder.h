#pragma once

#include "ObjectsExtraction/Inc/SkewedWordsBuilderingParams.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/SkewedWordFragment.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// Assembles words that run at any slant, as on a photographed book or receipt, from components of one polarity.
class CSkewedWordsBuilder : public CDebugInfoLogger {
public:
    // The source is the image that the components come from.
    CSkewedWordsBuilder(int resolution, const CExtendedRleImage& source, const ISkewedWordsBuilderingParams& params) :
        CDebugInfoLogger(resolution), source(&source), mode(params.GetMode())
    {}

    // Appends the words, and then the components that are too small or too large for letters, each alone and upright.
    // Every component is in exactly one of them.
    void Build(
        std::span<const CRasterComponent* const> components, std::vector<Korv::CPtr<CSkewedWordFragment>>& words) const;

private:
    Korv::CPtr<const CExtendedRleImage> source;
    TSkewedWordsMode mode;
};

} // namespace Pagora
