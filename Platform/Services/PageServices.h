// Judgements about a page as a whole, from the objects that were found on it.
#pragma once

#include "Platform/Objects/TextGraphicsType.h"
#include "Platform/Objects/WordFragment.h"

namespace Pagora {

inline constexpr std::string_view PageServicesName = "Pagora.PageServices";

// What is to be expected of pages in one script. Resolutions are in dots per inch.
class IPageServicesScript : public virtual Korv::IObject {
public:
    // How thick the words of ordinary body text are, in points.
    virtual int GetUsualWordThickness() const = 0;
    // Both ends are included. At first every resolution is plausible.
    virtual void SetResolutionRange(int minResolution, int maxResolution) = 0;
    virtual bool IsPlausibleResolution(int resolution) const = 0;
};

class IPageServicesSession : public virtual Korv::IObject {};

// Every session is one of these too.
class IPageServicesSessionPrivate : public IPageServicesSession {
public:
    static constexpr int NoEstimate = -1;

    // The resolution at which the image's words would be ordinary body text. There is no estimate when the page has too
    // few sure words or the result is not plausible. The words are in pixels of the working resolution.
    virtual int EstimateResolution(const CWordFragments& horizontalWords, const CWordFragments& verticalWords,
        int workingResolution, int imageResolution, const IPageServicesScript& script) const = 0;
};

class IPageServices : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<IPageServicesSession> CreateSession() const = 0;
    // A new object each time, so setting its range affects nobody else.
    virtual Korv::CPtr<IPageServicesScript> GetScript(TTextGraphicsType type) const = 0;
};

} // namespace Pagora
