/*
 * Estimates the resolution of a page image from how thick its words are, taking the typical word
 * to be ordinary body text. The session gathers the sure words, finds their median thickness
 * weighted by length, and scales it to pixels of the image. The script object then supplies the
 * usual thickness in points and decides whether the result is plausible.
 */
#include "Platform/Services/PageServices.h"

#include "Inc/Points.h"
#include "Platform/Korv/Factory.h"

#include <algorithm>
#include <climits>

namespace Pagora {

namespace {

class CPageServicesScript final : public IPageServicesScript {
public:
    explicit CPageServicesScript(TTextGraphicsType type) : isCjk(IsCjkTextGraphicsType(type)) {}

    // Hieroglyphs fill the whole body of their type, where a word of letters fills about four fifths.
    int GetUsualWordThickness() const override { return isCjk ? 10 : 8; }

    void SetResolutionRange(int minResolution, int maxResolution) override
    {
        // An empty or non-positive range is a caller's error, so lowest stays at least 1 and an
        // estimate that rounds to 0 is never plausible.
        Korv::Assert(0 < minResolution && minResolution <= maxResolution);
        lowest = minResolution;
        highest = maxResolution;
    }

    bool IsPlausibleResolution(int resolution) const override { return lowest <= resolution && resolution <= highest; }

private:
    const bool isCjk;
    int lowest = 1;
    int highest = INT_MAX;
};

// The thickness that half of the text, by length, does not exceed. There must be some words.
int getMedianThickness(std::vector<const CWordFragment*> words)
{
    std::ranges::stable_sort(words, {}, &CWordFragment::Thickness);
    int64_t totalLength = 0;
    for (const CWordFragment* word : words)
        totalLength += word->Length();
    int64_t length = 0;
    // The predicate keeps a running sum, so it depends on visiting the sorted words in order. With
    // thicknesses 10, 20 and 30 and lengths 2, 3 and 5, the sum reaches 5 of 10 at the second
    // word, and the median is 20.
    const auto median = std::ranges::find_if(words, [&](const CWordFragment* word) {
        length += word->Length();
        return 2 * length >= totalLength;
    });
    return (*median)->Thickness();
}

class CPageServicesSession final : public IPageServicesSessionPrivate {
public:
    int EstimateResolution(const CWordFragments& horizontalWords, const CWordFragments& verticalWords,
        int workingResolution, int imageResolution, const IPageServicesScript& script) const override
    {
        Korv::Assert(workingResolution > 0 && imageResolution > 0);
        std::vector<const CWordFragment*> words = horizontalWords.GetObjects();
        words.insert(words.end(), verticalWords.begin(), verticalWords.end());
        // A word with XInfo stays whatever its quality. The count below is of what remains, so
        // unsure words cannot make up the minimum.
        std::erase_if(words,
            [](const CWordFragment* word) { return word->XInfo() == nullptr && word->TextQuality() < HalfQuality; });
        if (std::ssize(words) < MinWordCount)
            return NoEstimate;

        const Korv::rational thickness =
            Korv::rational(imageResolution, workingResolution) * getMedianThickness(std::move(words));
        // At 72 points to the inch, a median of 20 pixels at a working 150 dpi is 40 pixels in a
        // 300 dpi image; letters of 8 points then give 40 * 72 / 8 = 360 dpi.
        const int estimate = (thickness * CPoints::PerInch / script.GetUsualWordThickness()).Round();
        return script.IsPlausibleResolution(estimate) ? estimate : NoEstimate;
    }

private:
    // Fewer words may well be a heading or a caption.
    static constexpr int MinWordCount = 20;
};

class CPageServices final : public IPageServices {
public:
    Korv::CPtr<IPageServicesSession> CreateSession() const override { return Korv::MakeObject<CPageServicesSession>(); }
    Korv::CPtr<IPageServicesScript> GetScript(TTextGraphicsType type) const override
    {
        return Korv::MakeObject<CPageServicesScript>(type);
    }
};

const Korv::CClassRegistrar<CPageServices> registrar(PageServicesName);

} // namespace

} // namespace Pagora
