#include "ObjectsExtraction/Src/BornDigital/XVectorImagesExtractor.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Model/BlockAllocation.h"
#include "Toolset/Images/Regions.h"

#include <deque>
#include <limits>
#include <string>
#include <utility>

namespace Pagora {

using AuxInfo::TVectorOperationKind;

namespace {

// Beyond this many drawings a page is a picture drawn in vectors, and the raster shows it better.
constexpr int MaxImagesBesideRaster = 60000;
// A longer dash pattern is an ornament rather than a line style.
constexpr int MaxDashPatternLength = 11;
// How far a drawing may stick out of what it lies on and still be taken as lying on it.
constexpr CPoints BackgroundTolerance{4};
// The colour of the paper, as the host writes it.
constexpr CXVectorColor PageColor{0x00FFFFFF};

bool isValidColor(CXColor color)
{
    return color.Value == CXColor::None || (color.Value & 0xFF000000) == 0;
}

// Solid when no gap of the pattern has a length; a pattern of odd length repeats with dashes and gaps swapped.
bool isSolidPattern(std::span<const Korv::rational> pattern)
{
    const size_t firstGap = pattern.size() % 2 == 0 ? 1 : 0;
    const size_t step = pattern.size() % 2 == 0 ? 2 : 1;
    for (size_t i = firstGap; i < pattern.size(); i += step) {
        if (pattern[i] != 0)
            return false;
    }
    return true;
}

// Half the line width, rounded up. It is taken from the width rounded up, which gives the same, since a fraction with
// one of the largest denominators cannot be halved. A damaged content may give a width whose half no int holds.
int halfWidthOf(Korv::rational width)
{
    const int64_t whole = width.Numerator() / width.Denominator() + (width.Numerator() % width.Denominator() > 0);
    const int64_t half = whole / 2 + (whole % 2 > 0);
    if (!std::in_range<int>(half))
        Korv::GenerateCheck(
            ERR_X_LINE_WIDTH, std::to_string(width.Numerator()) + "/" + std::to_string(width.Denominator()));
    return static_cast<int>(half);
}

bool fitsShort(Korv::CPoint point)
{
    const auto fits = [](int value) { return INT16_MIN <= value && value <= INT16_MAX; };
    return fits(point.X) && fits(point.Y);
}

// A degenerate rectangle still paints a row or a column of pixels: the one after its coordinate, or, for a host
// coordinate at the end of the range, the one before it.
Korv::CRect withSomeArea(Korv::CRect rect)
{
    constexpr int LastCoordinate = std::numeric_limits<int>::max();
    if (rect.Left == rect.Right) {
        if (rect.Left < LastCoordinate)
            rect.Right = rect.Left + 1;
        else
            rect.Left = LastCoordinate - 1;
    }
    if (rect.Top == rect.Bottom) {
        if (rect.Top < LastCoordinate)
            rect.Bottom = rect.Top + 1;
        else
            rect.Top = LastCoordinate - 1;
    }
    return rect;
}

// The thickness of the line of text that a word stands on.
int textThickness(const CXTextWord& word)
{
    if (word.BaseLine != NoTextLine && word.SecondLine != NoTextLine)
        return std::abs(word.BaseLine - word.SecondLine);
    return word.IsVertical() ? word.Rect().Width() : word.Rect().Height();
}

CSRect fillRectOf(const CXVectorOperation& operation)
{
    return operation.GetType() == TXVectorOperationType::FillRect ? operation.Rect() : CSRect();
}

// Goes through the drawings from the top down, and removes each that lies wholly inside an opaque rectangle drawn over
// it. What was removed covers nothing.
void removeCoveredImages(CXArray<CXVectorImage>& images)
{
    std::deque<CRectangularArea> covers;
    CRectangularAreasMap<const CRectangularArea> coversMap;
    std::erase_if(images, [&](const CXVectorImage* image) {
        for (const CRectangularArea* cover : coversMap.GetNearbyRectObjects(image->Rect())) {
            if (cover->Rect().Contains(image->Rect()))
                return true;
        }
        for (const CXVectorOperation* operation : image->Operations()) {
            // A fill that is clipped covers only what is left of it.
            if (const CSRect cover = fillRectOf(*operation) & image->Rect(); !cover.IsEmpty())
                coversMap.AddObject(&covers.emplace_back(cover));
        }
        return false;
    });
}

// A drawing in the spatial index, with its place in the drawing order.
struct CIndexedImage : CRectangularArea {
    int Index;

    CIndexedImage(const CSRect& rect, int index) : CRectangularArea(rect), Index(index) {}
};

// Removes the drawings, from the bottom up, that have the colour of what they lie on and so cannot be seen.
class CSameColorRemover {
public:
    CSameColorRemover(const CXArray<CXVectorImage>& images, int tolerance) : images(images), tolerance(tolerance)
    {
        entries.reserve(images.size());
        map.SetEstimatedObjectsCount(static_cast<int>(images.size()));
        for (int i = 0; i < static_cast<int>(images.size()); ++i)
            map.AddObject(&entries.emplace_back(images[i]->Rect(), i));
    }

    // Whether each drawing is gone.
    std::vector<bool> Run()
    {
        std::vector<bool> isRemoved(images.size(), false);
        for (int i = 0; i < static_cast<int>(images.size()); ++i) {
            const CXVectorColor color = images[i]->GetCommonFillColor();
            if (!color.IsDefined())
                continue;
            if (const CXVectorColor background = FindBackgroundColor(i);
                background.IsDefined() && CompareXColors(color, background)) {
                isRemoved[i] = true;
                map.DeleteObject(&entries[i]);
            }
        }
        return isRemoved;
    }

    // The colour under a drawing: that of the nearest drawing below that holds it, or of the paper when nothing
    // below overlaps it much. Undefined when something overlaps it without holding it.
    CXVectorColor FindBackgroundColor(int index) const
    {
        for (;;) {
            Korv::Assert(0 <= index && index < static_cast<int>(images.size()));
            const CSRect& rect = entries[index].Rect();
            bool isOverlapped = false;
            int container = -1;
            const std::vector<const CIndexedImage*> below = map.GetNearbyRectObjects(rect);
            // The answers come in drawing order.
            for (auto other = below.rbegin(); other != below.rend() && container < 0; ++other) {
                if ((*other)->Index >= index)
                    continue;
                isOverlapped = isOverlapped || ((*other)->Rect() & rect).ShorterSide() > tolerance;
                if ((*other)->Rect().Inflated(tolerance, tolerance).Contains(rect))
                    container = (*other)->Index;
            }
            if (container < 0)
                return isOverlapped ? CXVectorColor() : PageColor;
            if (const CXVectorColor color = images[container]->GetCommonFillColor(); color.IsDefined())
                return color;
            index = container;
        }
    }

private:
    const CXArray<CXVectorImage>& images;
    const int tolerance;
    std::vector<CIndexedImage> entries;
    CRectangularAreasMap<const CIndexedImage> map;
};

void sortByLastDrawingOrder(CXArray<CXVectorImage>& images, bool isTopFirst)
{
    // The host is asked once for each image, not at each comparison.
    std::vector<std::pair<int64_t, Korv::CPtr<CXVectorImage>>> keyed;
    keyed.reserve(images.size());
    for (Korv::CPtr<CXVectorImage>& image : images) {
        const int64_t order = GetLastDrawingOrder(*image);
        keyed.emplace_back(isTopFirst ? -order : order, std::move(image));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        images[i] = std::move(keyed[i].second);
}

} // namespace

CXArray<CXVectorImage> CXVectorImagesExtractor::Extract() const
{
    CXArray<CXVectorImage> images;
    for (const IXVectorObject& object : CXItems(context.Content.GetVectorObjects()))
        CreateVectorImage(object, images);
    if (!context.IsOnlyX && images.size() > MaxImagesBesideRaster)
        images.clear();
    sortByLastDrawingOrder(images, true);
    if (context.IsOnlyX)
        MarkImagesNearText(images);
    FilterHiddenImages(images);
    return images;
}

void CXVectorImagesExtractor::CreateVectorImage(const IXVectorObject& object, CXArray<CXVectorImage>& images) const
{
    Korv::CRect bounds = withSomeArea(object.GetRect());
    if (const Korv::CRect clip = object.GetClipRect(); !clip.IsEmpty())
        bounds &= clip;
    const CSRect objectRect = context.MapRect(bounds);
    if (objectRect.IsEmpty())
        return;

    const CXPaintFlags flags = object.GetPaintFlags();
    const IXPaint* hostPaint = object.GetPaint();
    if ((!flags.Stroked && !flags.IsFilled()) || hostPaint == nullptr)
        return;
    const CXColor stroke = hostPaint->GetStrokeColor();
    const CXColor fill = hostPaint->GetFillColor();
    const std::span<const Korv::rational> dashPattern = hostPaint->GetDashPattern();
    if (!isValidColor(stroke) || !isValidColor(fill) || dashPattern.size() > MaxDashPatternLength)
        return;
    const CPaint paint{.Flags = flags,
        .HalfWidth = halfWidthOf(hostPaint->GetLineWidth()),
        .Stroke = {stroke.Value},
        .Fill = {fill.Value},
        .IsSolid = isSolidPattern(dashPattern)};

    const std::span<const AuxInfo::CVectorImageOperation> path = object.GetPath();
    if (path.empty())
        return;
    CXArray<CXVectorImage> simple;
    if (CreateSimpleImages(object, objectRect, paint, simple)) {
        images.insert(images.end(), std::make_move_iterator(simple.begin()), std::make_move_iterator(simple.end()));
        return;
    }
    const auto image = Korv::MakeObject<CXVectorImage>(objectRect);
    image->AddObjectInfo(MakePooled<CXVectorImageObjectInfo>(object, 0, static_cast<int>(path.size())));
    image->AddOperation(Korv::MakeObject<CXVectorComplexOperation>(
        objectRect, CXVectorColor(), CXVectorComplexOperation::CPath(path.begin(), path.end())));
    images.push_back(image);
}

bool CXVectorImagesExtractor::CreateSimpleImages(
    const IXVectorObject& object, const CSRect& objectRect, const CPaint& paint, CXArray<CXVectorImage>& images) const
{
    const std::span<const AuxInfo::CVectorImageOperation> path = object.GetPath();
    CPen pen;
    for (int i = 0; i < static_cast<int>(path.size()); ++i) {
        const AuxInfo::CVectorImageOperation& element = path[i];
        COperations operations;
        switch (element.Kind) {
        case TVectorOperationKind::MoveTo:
            pen = {convert(element.Points[0]), true};
            break;
        case TVectorOperationKind::Close:
            pen = {convert({-1, -1}), false};
            break;
        case TVectorOperationKind::CurveTo:
        case TVectorOperationKind::CurveFromCurrentPoint:
        case TVectorOperationKind::CurveToEndPoint:
            // Only a curve that goes nowhere can be drawn as nothing.
            for (const Korv::CPoint point : element.Points) {
                if (convert(point) != pen.Point)
                    return false;
            }
            break;
        case TVectorOperationKind::LineTo:
            if (!AddLine(element, paint, pen, operations))
                return false;
            break;
        case TVectorOperationKind::Rectangle:
            if (!AddRectangle(element, paint, pen, operations))
                return false;
            break;
        default:
            return false;
        }
        if (operations.empty())
            continue;
        const Korv::CPtr<const CXVectorImageObjectInfo> info = MakePooled<CXVectorImageObjectInfo>(object, i, i + 1);
        for (Korv::CPtr<const CXVectorOperation>& operation : operations) {
            const CSRect rect = operation->Rect() & objectRect;
            if (rect.IsEmpty())
                continue;
            const auto image = Korv::MakeObject<CXVectorImage>(rect);
            image->Point = pen.Point;
            image->AddObjectInfo(info);
            image->AddOperation(std::move(operation));
            images.push_back(image);
        }
    }
    return true;
}

bool CXVectorImagesExtractor::AddLine(
    const AuxInfo::CVectorImageOperation& element, const CPaint& paint, CPen& pen, COperations& operations) const
{
    Korv::Assert(element.Kind == TVectorOperationKind::LineTo);
    const Korv::CPoint end = convert(element.Points[0]);
    // The converted end is tested too: a point far off the page would otherwise wrap round.
    if (!fitsShort(pen.Point) || !fitsShort(element.Points[0]) || !fitsShort(end) || !pen.IsDefined)
        return false;
    const CSPoint start(pen.Point);
    pen.Point = end;
    if (paint.Flags.Stroked)
        operations.push_back(Korv::MakeObject<CXVectorDrawLineOperation>(
            start, CSPoint(end), paint.HalfWidth, paint.Stroke, paint.IsSolid, element));
    if (paint.Flags.IsFilled()) {
        // Beside the raster, a filled shape of lines is a figure, not a line.
        if (!context.IsOnlyX)
            return false;
        operations.push_back(Korv::MakeObject<CXVectorDrawLineOperation>(
            start, CSPoint(end), paint.HalfWidth, paint.Stroke, paint.IsSolid, element));
    }
    return true;
}

bool CXVectorImagesExtractor::AddRectangle(
    const AuxInfo::CVectorImageOperation& element, const CPaint& paint, CPen& pen, COperations& operations) const
{
    Korv::Assert(element.Kind == TVectorOperationKind::Rectangle);
    const Korv::CPoint corner1 = convert(element.Points[0]);
    const Korv::CPoint corner2 = convert(element.Points[1]);
    if (!fitsShort(element.Points[0]) || !fitsShort(element.Points[1]) || !fitsShort(corner1) || !fitsShort(corner2))
        return false;
    pen = {convert({-1, -1}), false};

    if (paint.Flags.Stroked) {
        const CSRect box(std::min(corner1.X, corner2.X), std::min(corner1.Y, corner2.Y), std::max(corner1.X, corner2.X),
            std::max(corner1.Y, corner2.Y));
        const CSPoint corners[] = {{box.Left, box.Top}, {box.Left, box.Bottom}, {box.Right, box.Bottom},
            {box.Right, box.Top}, {box.Left, box.Top}};
        for (int side = 0; side < 4; ++side)
            operations.push_back(Korv::MakeObject<CXVectorDrawLineOperation>(
                corners[side], corners[side + 1], paint.HalfWidth, paint.Stroke, paint.IsSolid, element));
    }
    if (paint.Flags.IsFilled()) {
        const auto fill =
            Korv::MakeObject<CXVectorFillRectOperation>(CSPoint(corner1), CSPoint(corner2), paint.Fill, true, element);
        fill->SetRect(CSRect(withSomeArea(fill->Rect().ToRect())));
        operations.push_back(fill);
    }
    return true;
}

void CXVectorImagesExtractor::MarkImagesNearText(CXArray<CXVectorImage>& images) const
{
    const int64_t processedArea = context.Region.GetArea();
    const bool isRectRegion = context.Region.IsRect();
    const CSRect regionBounds(context.Region.GetBoundingRect());
    for (CXVectorImage* image : images) {
        const CSRect& rect = image->Rect();
        const std::vector<const CXTextWord*> crossing = words.GetNearbyRectObjects(rect);
        image->TouchesText = std::any_of(crossing.begin(), crossing.end(), [&](const CXTextWord* word) {
            return textThickness(*word) < rect.ShorterSide() || word->Rect().Contains(rect);
        });

        const CSRect processed = isRectRegion
            ? rect & regionBounds
            : CSRect(IntersectRegions(*CreateRegionFromShortRect(rect), context.Region)->GetBoundingRect());
        int64_t textArea = 0;
        for (const CXTextWord* word : crossing)
            textArea += (word->Rect() & rect).Area();
        image->IsBackground =
            (!processed.IsEmpty() && processed.Area() * 5 > 4 * processedArea) || textArea * 4 > rect.Area();
    }
}

void CXVectorImagesExtractor::FilterHiddenImages(CXArray<CXVectorImage>& images) const
{
    removeCoveredImages(images);
    sortByLastDrawingOrder(images, false);
    const std::vector<bool> isRemoved =
        CSameColorRemover(images, BackgroundTolerance.ToPositivePixels(context.Resolution)).Run();
    int i = 0;
    std::erase_if(images, [&](const CXVectorImage*) { return isRemoved[i++]; });
}

} // namespace Pagora
