// The scan that groups the strokes of run-length lines into connected areas, in one pass from top to bottom.
// Its user says what to gather about an area (the data) and which touching strokes belong together (the join rule).
#pragma once

#include "Inc/RleStroke.h"
#include "Inc/SRect.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Korv/List.h"

#include <deque>
#include <span>
#include <vector>

namespace Pagora {

// The least that is known of an area, and the base of every other kind of data. The scan keeps the rectangle up to
// date; a kind hides those of the three functions that it has a use for.
struct CExtractionRectangularAreaData {
    CSRect Rect;

    // The rectangle already includes the stroke, which lies on its last line. `overlap` is the number of the stroke's
    // pixels that lie under the strokes it was joined to.
    void AddStroke(CRleStroke /*stroke*/, int /*overlap*/) {}
    // A stroke has joined two parts of the area that were already connected.
    void AddLoop() {}
    // The other area has turned out to be a part of this one.
    void MergeData(const CExtractionRectangularAreaData& /*other*/) {}
};

template<class Data>
class CExtractionConnectedArea final : public Korv::CListNode<CExtractionConnectedArea<Data>>, public Data {
public:
    bool IsRoot() const { return parent == nullptr; }
    void LinkTo(CExtractionConnectedArea& root) { parent = &root; }

    // The area that this one has become a part of, or itself. Shortens the way for the next search.
    CExtractionConnectedArea& GetRoot()
    {
        CExtractionConnectedArea* root = this;
        while (root->parent != nullptr)
            root = root->parent;
        for (CExtractionConnectedArea* area = this; area != root;)
            area = std::exchange(area->parent, root);
        return *root;
    }

private:
    CExtractionConnectedArea* parent = nullptr;
};

// The join rule of 8-connectivity. A rule is only asked about strokes that share a column or touch at a corner.
struct CJoinAllTouching {
    constexpr bool operator()(
        const CExtractionRectangularAreaData& /*areaAbove*/, CRleStroke /*above*/, CRleStroke /*stroke*/) const
    {
        return true;
    }
};

enum class TLineKeeping {
    // Only the areas are of interest.
    None,
    // Every line is remembered with the areas of its strokes until the user drops it.
    Buffered
};

// Serves one image once. Areas live in the extractor's own pool, so none may outlive it; extractors share nothing, and
// several may run at the same time.
template<class Data, class JoinRule = CJoinAllTouching>
class CConnectedAreasExtractor {
public:
    using CArea = CExtractionConnectedArea<Data>;
    using CAreasList = Korv::CList<CArea>;

    struct CRunRecord {
        CRleStroke Stroke;
        CArea* Area;
    };

    // Finishing areas this often keeps the live ones few enough to stay in the cache.
    static constexpr int LinesBetweenFinishing = 32;

    explicit CConnectedAreasExtractor(
        JoinRule joinRule = {}, TLineKeeping keeping = TLineKeeping::None, int firstLineIndex = 0) :
        joinRule(joinRule),
        keeping(keeping), lineIndex(firstLineIndex)
    {}

    // The areas met so far, finished or not; those that have merged count as one.
    int AreaCount() const { return areaCount; }
    // The areas not yet finished. Of two that merge, the one met first from the left stays, and keeps its place.
    CAreasList& Areas() { return areas; }

    void AddLine(CRleLine line);

    // Calls `process(CAreasList&)` with the areas that can no longer grow, and deletes what it leaves in the list. The
    // other areas stay, in the order of the last line's strokes. No line may be waiting in the buffer.
    template<class Processor>
    void FinishUnreferencedAreas(Processor&& process);
    // The same for every area, as after an empty line.
    template<class Processor>
    void FinishAllAreas(Processor&& process);

    // Adds all the lines of a black-and-white image, and calls `finish(const Data&)` once for each area.
    template<class Finisher>
    void ScanImage(const Image::IImage& image, Finisher&& finish);
    // The same for lines that `lineAt(y)` makes, such as the inverse of an image's.
    template<class LineSource, class Finisher>
    void ScanLines(int height, LineSource&& lineAt, Finisher&& finish)
    {
        ScanLines(height, lineAt, finish, [](std::span<const CRunRecord> /*line*/) {});
    }
    // The same, and shows each line to `observe(std::span<const CRunRecord>)` as soon as it is added, when each of
    // its strokes refers to the whole of its area as it is known by then.
    template<class LineSource, class Finisher, class Observer>
    void ScanLines(int height, LineSource&& lineAt, Finisher&& finish, Observer&& observe);

    // Deletes the areas that can no longer grow and that no buffered line refers to, for a user that meets the areas
    // only through the buffered lines. The order of the others changes.
    void DropUnreferencedAreas();

    int BufferedLineCount() const { return static_cast<int>(buffer.size()); }
    // The strokes of the oldest buffered line, each with the whole of its area as it is known by now.
    std::span<const CRunRecord> OldestBufferedLine();
    void DropBufferedLine();

private:
    struct CBufferedLine {
        std::vector<CRunRecord> Records;
        // The areas absorbed on this line, to which the lines above it may still refer.
        CAreasList Absorbed;
    };

    static constexpr CRunRecord TerminatorRecord{RleTerminator, nullptr};

    JoinRule joinRule;
    TLineKeeping keeping;
    int lineIndex;
    int areaCount = 0;
    Korv::CBlockManager pool{Korv::CManaged::HeaderSize + sizeof(CArea)};
    CAreasList areas;
    CAreasList absorbed;
    // Each ends at its first terminator. Between two lines the previous records refer to roots only.
    std::vector<CRunRecord> previous{TerminatorRecord};
    std::vector<CRunRecord> current;
    bool hasMerges = false;
    std::deque<CBufferedLine> buffer;

    CArea& addStroke(CRleStroke stroke, const CRunRecord* above, int16_t bottom);
    CArea& startArea(CRleStroke stroke);
    // Out of line: it is the rarer case, and inlined it would crowd the registers of every stroke.
    [[gnu::noinline]] void unite(CArea& area, CArea& other);
    void absorbMergedAreas();
};

template<class Data, class JoinRule>
void CConnectedAreasExtractor<Data, JoinRule>::AddLine(CRleLine line)
{
    if (std::ssize(current) < line.WordCount())
        current.resize(line.WordCount());

    // Held apart from the member, which every store into an area might otherwise have changed.
    const auto bottom = static_cast<int16_t>(lineIndex + 1);
    CRunRecord* record = current.data();
    const CRunRecord* above = previous.data();
    for (const CRleStroke stroke : line) {
        while (above->Stroke.End < stroke.Start)
            ++above;
        *record++ = {stroke, &addStroke(stroke, above, bottom)};
    }
    *record = TerminatorRecord;

    if (std::exchange(hasMerges, false))
        absorbMergedAreas();
    if (keeping == TLineKeeping::Buffered)
        buffer.push_back({{current.data(), record}, std::move(absorbed)});
    absorbed.DeleteAll();
    previous.swap(current);
    ++lineIndex;
}

// `above` is the first stroke of the previous line that does not end to the left of this one. The stroke joins the area
// of the first stroke above that the rule lets it join, and unites with it the areas of the others.
template<class Data, class JoinRule>
inline auto CConnectedAreasExtractor<Data, JoinRule>::addStroke(
    CRleStroke stroke, const CRunRecord* above, int16_t bottom) -> CArea&
{
    const auto joins = [this, stroke](const CRunRecord& record) {
        return joinRule(std::as_const(*record.Area), record.Stroke, stroke);
    };
    // In plain integers, which stay in registers.
    const int start = stroke.Start;
    const int end = stroke.End;
    const auto overlapWith = [start, end](CRleStroke other) {
        return std::min<int>(other.End, end) - std::max<int>(other.Start, start);
    };
    while (above->Stroke.Start <= end && !joins(*above))
        ++above;
    if (above->Stroke.Start > end)
        return startArea(stroke);

    CArea& area = *above->Area;
    int overlap = overlapWith(above->Stroke);
    for (++above; above->Stroke.Start <= end; ++above) {
        if (joins(*above)) {
            overlap += overlapWith(above->Stroke);
            unite(area, *above->Area);
        }
    }

    CSRect& rect = area.Rect;
    if (start < rect.Left)
        rect.Left = stroke.Start;
    if (end > rect.Right)
        rect.Right = static_cast<int16_t>(end);
    rect.Bottom = bottom;
    area.AddStroke(stroke, overlap);
    return area;
}

template<class Data, class JoinRule>
auto CConnectedAreasExtractor<Data, JoinRule>::startArea(CRleStroke stroke) -> CArea&
{
    CArea& area = *areas.AddLast(new (pool) CArea);
    ++areaCount;
    // No image side exceeds MaxImageSide, so every coordinate fits the rectangle's 16-bit fields as it is; the clamping
    // constructor would cost more than the rest of this function, which a dense page runs for nearly every stroke.
    const auto top = static_cast<int16_t>(lineIndex);
    area.Rect.Left = stroke.Start;
    area.Rect.Top = top;
    area.Rect.Right = static_cast<int16_t>(stroke.End);
    area.Rect.Bottom = static_cast<int16_t>(top + 1);
    area.AddStroke(stroke, 0);
    return area;
}

// Only links the two: their data is put together at the end of the line, when no record needs the absorbed one.
template<class Data, class JoinRule>
void CConnectedAreasExtractor<Data, JoinRule>::unite(CArea& area, CArea& other)
{
    CArea& root = area.GetRoot();
    CArea& otherRoot = other.GetRoot();
    if (&root == &otherRoot) {
        root.AddLoop();
    } else {
        otherRoot.LinkTo(root);
        hasMerges = true;
    }
}

template<class Data, class JoinRule>
void CConnectedAreasExtractor<Data, JoinRule>::absorbMergedAreas()
{
    for (CRunRecord* record = current.data(); record->Area != nullptr; ++record)
        record->Area = &record->Area->GetRoot();

    for (const CRunRecord* record = previous.data(); record->Area != nullptr; ++record) {
        CArea& area = *record->Area;
        if (area.IsRoot() || absorbed.Has(&area))
            continue;
        CArea& root = area.GetRoot();
        root.Rect |= area.Rect;
        root.MergeData(area);
        absorbed.AddLast(&area);
        --areaCount;
    }
}

template<class Data, class JoinRule>
template<class Processor>
void CConnectedAreasExtractor<Data, JoinRule>::FinishUnreferencedAreas(Processor&& process)
{
    Korv::Assert(buffer.empty());
    CAreasList growing;
    for (const CRunRecord* record = previous.data(); record->Area != nullptr; ++record) {
        if (!growing.Has(record->Area))
            growing.AddLast(record->Area);
    }
    process(areas);
    areas = std::move(growing);
}

template<class Data, class JoinRule>
template<class Processor>
void CConnectedAreasExtractor<Data, JoinRule>::FinishAllAreas(Processor&& process)
{
    previous.front() = TerminatorRecord;
    FinishUnreferencedAreas(process);
}

template<class Data, class JoinRule>
template<class Finisher>
void CConnectedAreasExtractor<Data, JoinRule>::ScanImage(const Image::IImage& image, Finisher&& finish)
{
    const Image::CRleImageReader reader(image);
    ScanLines(
        reader.Height(), [&reader](int y) { return reader.Line(y); }, finish);
}

template<class Data, class JoinRule>
template<class LineSource, class Finisher, class Observer>
void CConnectedAreasExtractor<Data, JoinRule>::ScanLines(
    int height, LineSource&& lineAt, Finisher&& finish, Observer&& observe)
{
    const auto finishEach = [&finish](const CAreasList& finished) {
        for (const Data& area : finished)
            finish(area);
    };
    for (int y = 0; y < height; ++y) {
        const CRleLine line = lineAt(y);
        AddLine(line);
        observe(std::span<const CRunRecord>(previous.data(), line.StrokeCount()));
        if ((y + 1) % LinesBetweenFinishing == 0)
            FinishUnreferencedAreas(finishEach);
    }
    FinishAllAreas(finishEach);
}

template<class Data, class JoinRule>
void CConnectedAreasExtractor<Data, JoinRule>::DropUnreferencedAreas()
{
    CAreasList referenced;
    const auto keep = [&referenced](CArea* area) {
        CArea& root = area->GetRoot();
        if (!referenced.Has(&root))
            referenced.AddLast(&root);
    };
    for (const CRunRecord* record = previous.data(); record->Area != nullptr; ++record)
        keep(record->Area);
    for (const CBufferedLine& line : buffer) {
        for (const CRunRecord& record : line.Records)
            keep(record.Area);
    }
    areas = std::move(referenced);
}

template<class Data, class JoinRule>
auto CConnectedAreasExtractor<Data, JoinRule>::OldestBufferedLine() -> std::span<const CRunRecord>
{
    Korv::Assert(!buffer.empty());
    for (CRunRecord& record : buffer.front().Records)
        record.Area = &record.Area->GetRoot();
    return buffer.front().Records;
}

template<class Data, class JoinRule>
void CConnectedAreasExtractor<Data, JoinRule>::DropBufferedLine()
{
    Korv::Assert(!buffer.empty());
    buffer.pop_front();
}

} // namespace Pagora
