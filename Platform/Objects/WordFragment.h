#pragma once

#include "Platform/Objects/ObjectParts.h"
#include "Platform/Objects/RasterComponent.h"
#include "Platform/Objects/XObjectInfo.h"

#include <optional>

namespace Pagora {

class CXTextWord;

// The value of a base line or an upper line that is not known.
inline constexpr int NoTextLine = -1;

// A word, a part of one, or anything else that stands apart as a word would: a mark, a speck, a picture.
// Its kernel is the band between its base line and its upper line, without ascenders and descenders.
class CWordFragment : public CWithRegion<COrientedObject>,
                      public CWithPolarity,
                      public CWithRasterInfo,
                      public CWithXInfo {
public:
    // Scratch fields: whoever uses one resets it first.
    // The born-digital word that the fragment lies in, while words are being built.
    mutable const CXTextWord* XTextWord = nullptr;
    mutable bool IsInLine = false;

    using CWithRegion::CWithRegion;

    // Undefined until the fragment has been classified. Setting one of a locked fragment is an internal error.
    CQuality TextQuality() const { return textQuality; }
    CQuality PunctuationQuality() const { return punctuationQuality; }
    void SetTextQuality(CQuality value) { unlocked().textQuality = value; }
    void SetPunctuationQuality(CQuality value) { unlocked().punctuationQuality = value; }
    bool IsLocked() const { return isLocked; }
    void SetLocked(bool value) { isLocked = value; }

    // What the classifier has found the fragment to be, one bit for each type.
    uint32_t TypeMask() const { return typeMask; }
    void SetTypeMask(uint32_t value) { typeMask = value; }
    bool IsIsolatedHieroglyph() const { return isIsolatedHieroglyph; }
    void SetIsolatedHieroglyph(bool value) { isIsolatedHieroglyph = value; }
    bool IsSignature() const { return isSignature; }
    void SetSignature(bool value) { isSignature = value; }

    // Page coordinates across the word, or NoTextLine. Only born-digital words have them.
    int BaseLine() const { return baseLine; }
    int UpperLine() const { return upperLine; }
    void SetBaseLine(int value) { baseLine = ClampToShort(value); }
    void SetUpperLine(int value) { upperLine = ClampToShort(value); }

    // -1 unless both lines are known.
    int GetKernelHeight() const;
    // Empty unless both lines are known.
    CSRect GetKernelRect() const;
    // The kernel, or else the band in which the components are densest. Empty only for an empty fragment.
    CSRect CalculateRoughKernelRect() const;

private:
    CQuality textQuality;
    CQuality punctuationQuality;
    uint32_t typeMask = 0;
    int16_t baseLine = NoTextLine;
    int16_t upperLine = NoTextLine;
    bool isLocked = false;
    bool isIsolatedHieroglyph = false;
    bool isSignature = false;

    CWordFragment& unlocked()
    {
        Korv::Assert(!isLocked);
        return *this;
    }
};

using CWordFragments = CRectangularObjectsContainer<CWordFragment>;
using CWordFragmentsMap = CWordFragments::CMap;

// How well a mark belongs to the band `across`: its punctuation quality, times the larger of the shares that the band
// and its kernel have in common. Nothing when either is empty.
std::optional<CQuality> CalculateKernelOverlapQuality(CInterval across, const CWordFragment& fragment);

} // namespace Pagora
