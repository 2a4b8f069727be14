/*
 * Reads type masks as qualities and qualities as type masks, and writes the result to a fragment.
 * The way there and back need not return the same mask: HeadlineWord reads as BestQuality, which
 * reads back as body bits only. FromTypeMask therefore keeps the mask it was given beside the
 * qualities derived from it.
 */
#include "ObjectsExtraction/Src/Classifiers/TypeMask.h"

#include "Platform/Objects/WordFragment.h"

namespace Pagora {

CQuality TypeMaskToTextQuality(TTypeMask mask)
{
    using namespace TypeMask;
    // Tested from the surest step down, since CalculateTypeMask sets the weaker bits along with
    // BodyWord; tested the other way round, PossibleText would win with 1/4.
    if (mask & Word)
        return BestQuality;
    if (mask & Probable)
        return HalfQuality;
    if (mask & (Plausible | Letter))
        return CQuality::FromRatio(1, 3);
    return mask & PossibleText ? CQuality::FromRatio(1, 4) : WorstQuality;
}

CQuality TypeMaskToPunctuationQuality(TTypeMask mask)
{
    return mask & TypeMask::Punctuation ? BestQuality : WorstQuality;
}

TTypeMask CalculateTypeMask(CQuality text, CQuality punctuation)
{
    using namespace TypeMask;
    constexpr CQuality MinProbableText = CQuality::FromRatio(1, 5);
    constexpr CQuality MinSureText = CQuality::FromRatio(4, 5);

    // A text quality of 1/2 with punctuation at HalfQuality gives 2 | 4 | 16 | 64 | 8 = 94: both
    // readings stay open.
    TTypeMask mask = punctuation >= HalfQuality ? Punctuation : 0;
    if (text >= MinProbableText)
        mask |= PossibleText | PlausibleBodyText | ProbableBodyText | (text >= MinSureText ? BodyWord : Letter);
    // Zero is kept for a fragment that is not classified yet.
    return mask != 0 ? mask : Other;
}

CObjectClassificationResult CObjectClassificationResult::FromQualities(CQuality text, CQuality punctuation)
{
    return {text, punctuation, CalculateTypeMask(text, punctuation)};
}

CObjectClassificationResult CObjectClassificationResult::FromTypeMask(TTypeMask mask)
{
    return {TypeMaskToTextQuality(mask), TypeMaskToPunctuationQuality(mask), mask};
}

void CObjectClassificationResult::StoreIn(CWordFragment& fragment) const
{
    fragment.SetTextQuality(TextQuality);
    fragment.SetPunctuationQuality(PunctuationQuality);
    fragment.SetTypeMask(TypeMask);
}

void SetTypeMask(CWordFragment& fragment, TTypeMask mask)
{
    CObjectClassificationResult::FromTypeMask(mask).StoreIn(fragment);
}

} // namespace Pagora
