// Parameters of the session's separator methods. See IObjectsExtractionParams for what all parameters have in common.
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/Rational.h"

namespace Pagora {

// Which gaps between texts count as white separators. Both options are off in a new object.
class IWhiteSeparatorsExtractionParams : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<IWhiteSeparatorsExtractionParams> Clone() const = 0;
    virtual bool IsEqual(const IWhiteSeparatorsExtractionParams& other) const = 0;

    // The least length of a separator, in line pitches: 4.
    virtual Korv::rational GetSeparatorLengthRatio() const = 0;
    virtual void SetSeparatorLengthRatio(Korv::rational value) = 0;
    // The least width of the white rectangles that a separator is made of, relative to the size of the text: 1/2.
    virtual Korv::rational GetWhiteRectLengthRatio() const = 0;
    virtual void SetWhiteRectLengthRatio(Korv::rational value) = 0;
    // How long a separator must be compared with its width: 1/2. Extraction needs it positive.
    virtual Korv::rational GetFinderRatio() const = 0;
    virtual void SetFinderRatio(Korv::rational value) = 0;

    // Measures only the height of the lines, and lets it stand in for their spacing.
    virtual bool GetLineHeightOnly() const = 0;
    virtual void SetLineHeightOnly(bool value) = 0;
    // Separators keep their full extent instead of being trimmed to the text beside them.
    virtual bool GetOption1() const = 0;
    virtual void SetOption1(bool value) = 0;
};

// How pieces are merged into black separators. All values are in points, and 0 in a new object. These parameters
// cannot be copied, compared or stored.
class IBlackSeparatorsBuilderingParams : public virtual Korv::IObject {
public:
    // How far the edges of two pieces may differ across the separator; also how near pieces must be to be neighbours.
    virtual Korv::rational GetMaxShift() const = 0;
    virtual void SetMaxShift(Korv::rational points) = 0;
    // The widest gap between two pieces.
    virtual Korv::rational GetMaxGap() const = 0;
    virtual void SetMaxGap(Korv::rational points) = 0;
    // The longest overlap of two pieces.
    virtual Korv::rational GetMaxOverlap() const = 0;
    virtual void SetMaxOverlap(Korv::rational points) = 0;
    // The shortest piece from which merging starts.
    virtual Korv::rational GetMinLength() const = 0;
    virtual void SetMinLength(Korv::rational points) = 0;
};

} // namespace Pagora
