/*
 * Measures how thick separators are and, for dotted ones, how long and how far apart the dots lie.
 * Dotted figures come from the dots' rectangles taken along or across the separator's orientation;
 * without dots, thickness falls back to the separator's own rectangle and the other two give -1.
 */
#include "Platform/Objects/Separators.h"

#include "Platform/Objects/Measures.h"

namespace Pagora {

Korv::rational CBlackSeparator::EstimateThickness() const
{
    if (Rect().IsEmpty())
        return -1;
    // With 300 black pixels over a length of 100 this gives 3. The check for an empty rectangle
    // has to come first, since the length is the divisor.
    return RasterInfo() != nullptr ? Korv::rational(Properties().BlackPixelCount, Length()) : Thickness();
}

Korv::rational CDottedSeparator::EstimateThickness() const
{
    if (!hasDots())
        return Thickness();
    int64_t sum = 0;
    for (const CRasterComponent* dot : *dots)
        sum += dot->Rect().Thickness(Orientation());
    return {sum, dots->Size()};
}

int CDottedSeparator::CalculateMaxDotWidth() const
{
    if (!hasDots())
        return Thickness();
    int greatest = 0;
    for (const CRasterComponent* dot : *dots)
        greatest = std::max(greatest, dot->Rect().Thickness(Orientation()));
    return greatest;
}

int CDottedSeparator::CalculateDotLength() const
{
    if (!hasDots())
        return -1;
    std::vector<Measures::CSample> lengths;
    for (const CRasterComponent* dot : *dots)
        lengths.push_back({dot->Rect().Length(Orientation())});
    return Measures::Median(lengths);
}

int CDottedSeparator::CalculateDotPeriod() const
{
    if (!hasDots())
        return -1;
    std::vector<int> starts;
    for (const CRasterComponent* dot : *dots)
        starts.push_back(dot->Rect().Along(Orientation()).Begin);
    // Differences make sense only between neighbours: starts 30, 10, 20 must become 10, 20, 30 to
    // give steps of 10 and 10, not -20 and 10.
    std::sort(starts.begin(), starts.end());

    std::vector<Measures::CSample> steps;
    for (size_t i = 1; i < starts.size(); ++i)
        steps.push_back({starts[i] - starts[i - 1]});
    return Measures::Median(steps);
}

void CDottedSeparator::MovePartsToCurrentManager()
{
    if (dots == nullptr)
        return;
    const auto copy = Korv::MakeObject<CRasterComponents>();
    // Only the container is new; the dots in it are the same objects.
    copy->AppendAll(*dots);
    dots = copy;
}

} // namespace Pagora
