// Parameters of line building and filtering. See IObjectsExtractionParams for what all parameters have in common.
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/Rational.h"

namespace Pagora {

// How words are joined into lines. The defaults depend on the script for which the object was made.
// A mark is a small word, such as punctuation or an accent, that is attached after the lines have been built.
class ILineFragmentsBuilderingParams : public virtual Korv::IObject {
public:
    // The ShiftTolerance that sets no limit.
    static constexpr int NoGapLimit = -1;

    virtual Korv::CPtr<ILineFragmentsBuilderingParams> Clone() const = 0;
    virtual bool IsEqual(const ILineFragmentsBuilderingParams& other) const = 0;

    // Pieces this many pixels apart along the line, or more, never join. By default NoGapLimit.
    virtual int GetShiftTolerance() const = 0;
    virtual void SetShiftTolerance(int pixels) = 0;
    // The gap accepted between two pieces, in line heights: 2, or 7/8 for CJK.
    virtual Korv::rational GetGapToHeightRatio() const = 0;
    virtual void SetGapToHeightRatio(Korv::rational value) = 0;
    // How far the edges of two pieces may differ across the line, relative to their overlap across it: 1.
    virtual Korv::rational GetEdgeShiftRatio() const = 0;
    virtual void SetEdgeShiftRatio(Korv::rational value) = 0;
    // A barrier between two pieces parts them when it is longer than this many times their joint thickness: 4.
    virtual Korv::rational GetThirdRatio() const = 0;
    virtual void SetThirdRatio(Korv::rational value) = 0;

    // Skips merging marks into the line around them.
    virtual bool GetOption0() const = 0;
    virtual void SetOption0(bool value) = 0;
    // Skips extending lines by the marks beside them.
    virtual bool GetOption1() const = 0;
    virtual void SetOption1(bool value) = 0;
    // See GetOption6.
    virtual void SetOption6(bool value) = 0;
    // Kept for the host; line building does not read it. On for CJK.
    virtual bool GetOption2() const = 0;
    virtual void SetOption2(bool value) = 0;
    // Weighs a gap against the lengths of the pieces, and asks for matching heights. On for CJK.
    virtual bool GetOption3() const = 0;
    virtual void SetOption3(bool value) = 0;
    // Any lone word may be a mark, and may sit loosely on its line. On for Thai and Burmese.
    virtual bool GetOption4() const = 0;
    // Follows the rules for lines of hieroglyphs: bars are marks, and no mark is too large or too crowded. On for CJK.
    virtual bool GetOption5() const = 0;
    // Relaxes merging: the wider the gap, the more the edges of the pieces may differ.
    virtual bool GetOption6() const = 0;
    // Marks may lie far from their line, and in crowds. On for Arabic.
    virtual bool GetOption7() const = 0;
    // Words that stand for born-digital raster images take part like the others.
    virtual bool GetAllowXRasterImageWords() const = 0;
    virtual void SetAllowXRasterImageWords(bool value) = 0;
    // No mark is too large or too crowded to be attached.
    virtual bool GetOption9() const = 0;
    virtual void SetOption9(bool value) = 0;
    // Underscores between words, such as blanks to fill in, join their line.
    virtual bool GetOption10() const = 0;
    virtual void SetOption10(bool value) = 0;
};

// Which lines are dropped as not being text. All options are off in a new object.
class ILineFragmentsFilteringParams : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<ILineFragmentsFilteringParams> Clone() const = 0;
    virtual bool IsEqual(const ILineFragmentsFilteringParams& other) const = 0;

    // BuildLineFragments sets large irregular words of low quality aside as pictures before it builds.
    virtual bool GetOption0() const = 0;
    virtual void SetOption0(bool value) = 0;
    // Keeps lines of low quality.
    virtual bool GetOption1() const = 0;
    virtual void SetOption1(bool value) = 0;
    // Keeps lines that are short for their thickness.
    virtual bool GetOption2() const = 0;
    virtual void SetOption2(bool value) = 0;
    // Follows the rules for lines of hieroglyphs.
    virtual bool GetOption3() const = 0;
    virtual void SetOption3(bool value) = 0;
    // Keeps lines that have no white margin beside them.
    virtual bool GetOption4() const = 0;
    virtual void SetOption4(bool value) = 0;
    // Keeps lines thinner than four points.
    virtual bool GetOption6() const = 0;
    virtual void SetOption6(bool value) = 0;
};

} // namespace Pagora
