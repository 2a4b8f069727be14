#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Objects/TextGraphicsType.h"

namespace Pagora {

// What a session is told about its pages. Every option is off in a new object unless said otherwise.
//
// All parameter interfaces behave alike. A setter stores its value unchecked. Clone gives an independent copy on the
// current memory manager. IsEqual compares all values, or the stored forms when the other object is the host's own.
// Serialize raises ERR_BAD_ARCHIVE for data that it cannot load. The module never changes an object of the host.
class IObjectsExtractionParams : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<IObjectsExtractionParams> Clone() const = 0;
    virtual bool IsEqual(const IObjectsExtractionParams& other) const = 0;

    // The script of the page. Setting it also resets ExtractVertHorzWordsSeparately to the script's default, and
    // raises an internal error for a value outside the enumeration.
    virtual TTextGraphicsType GetTextGraphicsType() const = 0;
    virtual void SetTextGraphicsType(TTextGraphicsType script) = 0;

    // Whether objects come from the image, from the born-digital content or, by default, from both.
    virtual TInfoProcessingMode GetInfoProcessingMode() const = 0;
    virtual void SetInfoProcessingMode(TInfoProcessingMode mode) = 0;

    // Image preprocessing ignores the colour, gray and gradient images of the page.
    virtual bool GetColorOrGrayImageProhibited() const = 0;
    virtual void SetColorOrGrayImageProhibited(bool value) = 0;

    // Trades accuracy for time: large pages are reduced to at most 239 dpi instead of 400, and the costlier
    // classifiers are left out.
    virtual bool GetFastMode() const = 0;
    virtual void SetFastMode(bool value) = 0;

    // Prefers taking noise for text to losing text.
    virtual bool GetAggressiveTextExtraction() const = 0;
    virtual void SetAggressiveTextExtraction(bool value) = 0;

    // White text on black is not looked for.
    virtual bool GetProhibitInvertedZonesExtraction() const = 0;
    virtual void SetProhibitInvertedZonesExtraction(bool value) = 0;

    virtual bool GetProhibitDottedSeparatorsExtraction() const = 0;
    virtual void SetProhibitDottedSeparatorsExtraction(bool value) = 0;

    // A CJK page may have groups of four digits that stand for one hieroglyph.
    virtual bool GetHas4DigitsHieroglyphs() const = 0;
    virtual void SetHas4DigitsHieroglyphs(bool value) = 0;

    // On, horizontal and vertical words are found independently, and the same ink may be in both. Off, ink goes to the
    // orientation in which it forms lines. The default is on for all scripts but the CJK ones.
    virtual bool GetExtractVertHorzWordsSeparately() const = 0;
    virtual void SetExtractVertHorzWordsSeparately(bool value) = 0;

    // The networks take the page in smaller pieces.
    virtual bool GetLowMemoryMode() const = 0;
    virtual void SetLowMemoryMode(bool value) = 0;

    // Kept for the host; extraction does not read it.
    virtual bool GetReservedOption() const = 0;
    virtual void SetReservedOption(bool value) = 0;
};

} // namespace Pagora
