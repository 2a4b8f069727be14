// The target: merging four times the objects takes at most six times as long, in either container. A dense page has
// about 10,000 letters; the largest size shows what happens once the objects outgrow the processor's cache.
#include "Platform/Objects/RectangularObject.h"
#include "Toolset/Merging/BestFoundBuilder.h"
#include "Toolset/Merging/DelaunayTriangulationMergeableObjectsContainer.h"
#include "Toolset/Merging/MapMergeableObjectsContainer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace Pagora {
namespace {

// Lines are 36 - 24 = 12 pixels apart, which is less than WordSpace. Letters of adjacent lines are
// therefore close enough to be neighbours, and only the comparison of tops in CalculateQuality
// keeps them from merging.
constexpr int LetterWidth = 14;
constexpr int LetterHeight = 24;
constexpr int LinePitch = 36;
constexpr int WordSpace = 16;

class CLetters : public CRectangularObject {
public:
    explicit CLetters(const CSRect& rect) : CRectangularObject(rect) {}
};

// Joins the letters of a line into words, the closest first.
class CWordRules : public IMergedObjectCreator<CLetters>, public IMergeQualityCalculator<CLetters> {
public:
    // Letters of a line share their top and height, so the union keeps the top and can be merged
    // further along the same line.
    Korv::CPtr<CLetters> CreateMergedObject(const CLetters& first, const CLetters& second) override
    {
        return Korv::MakeObject<CLetters>(first.Rect() | second.Rect());
    }

    // The quality falls as the gap grows: a gap of 1 gives 15/16, a gap of 4 gives 12/16. A gap of
    // 16 is already the space between words and gets the worst quality, as does a pair from
    // different lines.
    CQuality CalculateQuality(const CLetters& first, const CLetters& second, CQuality /*minQuality*/) override
    {
        const int gap = Gap(first.Rect().Columns(), second.Rect().Columns());
        const bool isSameLine = first.Rect().Top == second.Rect().Top;
        return isSameLine && gap < WordSpace ? CQuality::FromRatio(WordSpace - gap, WordSpace) : WorstQuality;
    }
};

std::vector<Korv::CPtr<CLetters>> typesetLetters(int count)
{
    // There are as many lines as letters in a line, so the page grows in both directions: 50 by 50
    // for 2,500 letters, 200 by 200 for 40,000.
    const int lettersPerLine = static_cast<int>(std::sqrt(count));
    // The fixed seed gives both containers the same letters in every run.
    std::mt19937 random(1);
    std::vector<Korv::CPtr<CLetters>> letters;
    for (int left = 0, index = 0; index < count; ++index) {
        // About one gap in six ends a word; the others are 1 to 4 pixels. A gap is also drawn for
        // the first letter of a line, where it goes unused.
        const int gap = random() % 6 == 0 ? WordSpace : 1 + random() % 4;
        left = index % lettersPerLine == 0 ? 0 : left + LetterWidth + gap;
        const int top = index / lettersPerLine * LinePitch;
        letters.push_back(Korv::MakeObject<CLetters>(CSRect(left, top, left + LetterWidth, top + LetterHeight)));
    }
    return letters;
}

void mergeInMapContainer(benchmark::State& state)
{
    const std::vector<Korv::CPtr<CLetters>> letters = typesetLetters(state.range());
    CWordRules rules;
    for ([[maybe_unused]] auto iteration : state) {
        // A new container in each iteration starts from unmerged letters, so filling it is part of
        // the measured time.
        CMapMergeableObjectsContainer<CLetters> container(
            rules, CMergeableNeighbourhoodParams({.Factor = 1, .Min = 0, .Max = WordSpace}));
        for (const Korv::CPtr<CLetters>& letter : letters)
            container.AddObject(letter);
        // This comes after the loop, so that the search covers letters added later than their
        // neighbours.
        container.FindAllNeighbours();
        CBestFoundBuilder<CLetters>(rules).Build(container);
    }
}

void mergeInDelaunayContainer(benchmark::State& state)
{
    const std::vector<Korv::CPtr<CLetters>> letters = typesetLetters(state.range());
    CWordRules rules;
    for ([[maybe_unused]] auto iteration : state) {
        // This container takes all the letters at once, so its construction stands for both
        // AddObject and FindAllNeighbours above.
        CDelaunayTriangulationMergeableObjectsContainer<CLetters> container(letters, rules);
        CBestFoundBuilder<CLetters>(rules).Build(container);
    }
}

BENCHMARK(mergeInMapContainer)->Arg(2'500)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(mergeInDelaunayContainer)->Arg(2'500)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora

BENCHMARK_MAIN();
