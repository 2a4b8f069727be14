// What a word fragment may be, one bit for each kind, and how such a mask and a pair of qualities read as each other.
#pragma once

#include "Platform/Objects/Quality.h"

namespace Pagora {

class CWordFragment;

using TTypeMask = uint32_t;

// Text is recognised along two chains, for body sizes and for headline sizes, each bit surer than the one before it.
namespace TypeMask {

// Classified, and found to be none of the others.
inline constexpr TTypeMask Other = 1;
inline constexpr TTypeMask Punctuation = 2;
inline constexpr TTypeMask PossibleText = 4;
inline constexpr TTypeMask Letter = 8;
inline constexpr TTypeMask PlausibleBodyText = 16;
inline constexpr TTypeMask PlausibleHeadline = 32;
inline constexpr TTypeMask ProbableBodyText = 64;
inline constexpr TTypeMask ProbableHeadline = 128;
inline constexpr TTypeMask BodyWord = 256;
inline constexpr TTypeMask HeadlineWord = 512;

// One step of both chains.
inline constexpr TTypeMask Plausible = PlausibleBodyText | PlausibleHeadline;
inline constexpr TTypeMask Probable = ProbableBodyText | ProbableHeadline;
inline constexpr TTypeMask Word = BodyWord | HeadlineWord;

} // namespace TypeMask

CQuality TypeMaskToTextQuality(TTypeMask mask);
CQuality TypeMaskToPunctuationQuality(TTypeMask mask);
// Never empty.
TTypeMask CalculateTypeMask(CQuality text, CQuality punctuation);

// The verdict on one fragment; undefined until it is classified.
struct CObjectClassificationResult {
    CQuality TextQuality;
    CQuality PunctuationQuality;
    TTypeMask TypeMask = 0;

    static CObjectClassificationResult FromQualities(CQuality text, CQuality punctuation);
    static CObjectClassificationResult FromTypeMask(TTypeMask mask);

    // Sets the mask from the qualities.
    void UpdateTypeMask() { TypeMask = CalculateTypeMask(TextQuality, PunctuationQuality); }
    // A locked fragment is an internal error.
    void StoreIn(CWordFragment& fragment) const;

    friend bool operator==(const CObjectClassificationResult&, const CObjectClassificationResult&) = default;
};

// For a fragment without raster info, of which a script classifier can say nothing.
inline constexpr CObjectClassificationResult NoRasterResult{WorstQuality, WorstQuality, 0};

// Stores the mask and the qualities that it reads as.
void SetTypeMask(CWordFragment& fragment, TTypeMask mask);

} // namespace Pagora
