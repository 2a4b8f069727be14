/*
 * Measures runs of bright pixels row by row and joins them into a trace. ScanCrossSection reads
 * the image; the trace works on stored runs alone. A caller adds the seed's run first, then for
 * each direction asks GetProbePoint where to look, scans there and offers the run to
 * AddCrossSection until it is refused. Both arrays begin with the seed, so Length and
 * GetCrossSection must count it once.
 */
#include "ObjectsExtraction/Src/Neural/SeparatorTrace.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Images/Regions.h"

namespace Pagora::SeparatorsVectorizer {

Korv::rational CCrossSection::Mean() const
{
    Korv::Assert(First <= Last);
    return {Sum, int64_t{Last - First + 1} * MaxGrayValue};
}

bool CCrossSection::Touches(const CCrossSection& other) const
{
    // Both runs are widened by a pixel at each end before the overlap test: 5..7 touches 8..9,
    // since 8 > 7, but not 9..10, since 8 > 8 fails.
    return First - 1 < other.Last + 1 && Last + 1 > other.First - 1;
}

CCrossSection ScanCrossSection(const Image::IImage& image, Korv::CPoint point, int thresholdByte)
{
    Korv::Assert(image.GetColorType() == Image::TColorType::Gray);
    Korv::Assert(Image::GetImageRect(image).Contains(point));
    const std::span<const uint8_t> line = Image::CGrayImageReader(image).Line(point.Y);
    const int width = static_cast<int>(line.size());
    // Outside the image nothing can win.
    const auto valueAt = [&](int x) { return 0 <= x && x < width ? int{line[x]} : -1; };

    int centre = point.X;
    if (valueAt(point.X - 1) > valueAt(centre))
        centre = point.X - 1;
    // The right neighbour must beat the better of the other two; on equal values the point is
    // kept, and the left goes before the right.
    if (valueAt(point.X + 1) > valueAt(centre))
        centre = point.X + 1;

    CCrossSection section{point.Y, centre, centre, valueAt(centre)};
    while (valueAt(section.Last + 1) >= thresholdByte)
        section.Sum += valueAt(++section.Last);
    while (valueAt(section.First - 1) >= thresholdByte)
        section.Sum += valueAt(--section.First);
    return section;
}

int CSeparatorTrace::Length() const
{
    if (forward.empty() && backward.empty())
        return 0;
    return static_cast<int>(forward.size()) - 1 + static_cast<int>(backward.size());
}

const CCrossSection& CSeparatorTrace::GetCrossSection(int index) const
{
    Korv::Assert(0 <= index && index < Length());
    const int backwardCount = static_cast<int>(backward.size());
    // With three backward and four forward runs, index 0 is backward[2], index 2 is the seed and
    // index 3 is forward[1], past the seed's second copy.
    if (index < backwardCount)
        return backward[backwardCount - 1 - index];
    return forward[index - backwardCount + 1];
}

bool CSeparatorTrace::AddCrossSection(const CCrossSection& section)
{
    if (IsEmpty()) {
        forward.push_back(section);
        backward.push_back(section);
        return true;
    }
    const bool isForward = section.Row > forward.front().Row;
    std::vector<CCrossSection>& sections = isForward ? forward : backward;
    int& gaps = isForward ? forwardGaps : backwardGaps;
    const CCrossSection& end = sections.back();
    Korv::Assert(section.Row == end.Row + (isForward ? 1 : -1));
    if (section.Touches(end)) {
        gaps = 0;
    } else {
        if (gaps == maxGaps)
            return false;
        ++gaps;
    }
    // A gap becomes the new end as well, so the next run is compared with it and not with the last
    // run that touched.
    sections.push_back(section);
    return true;
}

Korv::CPoint CSeparatorTrace::GetProbePoint(TDirection direction) const
{
    Korv::Assert(!IsEmpty());
    const CCrossSection& end = (direction == TDirection::Forward ? forward : backward).back();
    return {end.Middle(), end.Row + static_cast<int>(direction)};
}

Korv::CPtr<Image::IRegion> CSeparatorTrace::CreateRegion() const
{
    if (Length() < 2)
        return nullptr;
    std::vector<Korv::CRect> rows;
    const auto addRows = [&](const std::vector<CCrossSection>& sections, int gaps) {
        for (size_t i = 0; i < sections.size() - gaps; ++i)
            rows.push_back({sections[i].First, sections[i].Row, sections[i].Last + 1, sections[i].Row + 1});
    };
    // The seed is never counted as a gap, so its row always remains; gaps that a touching run
    // followed stay in the region.
    addRows(forward, forwardGaps);
    addRows(backward, backwardGaps);
    return CreateRegionFromRects(rows);
}

} // namespace Pagora::SeparatorsVectorizer
