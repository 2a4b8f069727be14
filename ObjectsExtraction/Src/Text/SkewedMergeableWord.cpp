#include "ObjectsExtraction/Src/Text/SkewedMergeableWord.h"

#include "Platform/Image/ImageLines.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora::SkewedWordsBuilderPrivate {

namespace {

// The weight, in pixels, of the pull towards the level line through the centre. It keeps the fit of a single column
// of ink from being singular.
constexpr double Regularisation = 0.01;

// Of the numbers from 0 up to, but without, `end`.
int64_t sumBelow(int64_t end)
{
    return (end - 1) * end / 2;
}

int64_t sumOfSquaresBelow(int64_t end)
{
    return (end - 1) * end * (2 * end - 1) / 6;
}

// The ends of the ink on one horizontal level of pixel corners.
struct CLevelEnds {
    int Y;
    int Left;
    int Right;
};

// Of the ends of the levels on one side, those that can be vertices of the hull: a point on or inside the line
// between its neighbours on that side lies between two points of the ink. The levels run down the page.
template<int Side>
void addOuterEnds(std::span<const CLevelEnds> levels, int CLevelEnds::*end, std::vector<Korv::CPoint>& points)
{
    const size_t first = points.size();
    for (const CLevelEnds& level : levels) {
        const Korv::CPoint point(level.*end, level.Y);
        while (points.size() >= first + 2) {
            const Korv::CPoint a = points[points.size() - 2];
            const Korv::CPoint b = points.back();
            const int64_t cross = int64_t{point.X - a.X} * (b.Y - a.Y) - int64_t{point.Y - a.Y} * (b.X - a.X);
            if (Side * cross > 0)
                break;
            points.pop_back();
        }
        points.push_back(point);
    }
}

} // namespace

void CPixelSums::AddStroke(int left, int right, int y)
{
    const double count = right - left;
    const auto x = static_cast<double>(sumBelow(right) - sumBelow(left));
    const auto xx = static_cast<double>(sumOfSquaresBelow(right) - sumOfSquaresBelow(left));
    *this += {count, x, y * count, y * x, xx};
}

CPixelSums& CPixelSums::operator+=(const CPixelSums& other)
{
    Count += other.Count;
    X += other.X;
    Y += other.Y;
    XY += other.XY;
    XX += other.XX;
    return *this;
}

CMergeableWordFragment::CMergeableWordFragment(const CRasterComponent& component, const CExtendedRleImage& source) :
    CBlockAllocated(component.Rect()), components{&component}
{
    Korv::Assert(Rect().Height() >= 1);
    traceInk(component, source);
    fitLine();
    measure();
}

CMergeableWordFragment::CMergeableWordFragment(
    const CMergeableWordFragment& first, const CMergeableWordFragment& second) :
    CBlockAllocated(first.Rect() | second.Rect()),
    sums(first.sums), hull(first.hull)
{
    components.reserve(first.components.size() + second.components.size());
    components.insert(components.end(), first.components.begin(), first.components.end());
    components.insert(components.end(), second.components.begin(), second.components.end());
    sums += second.sums;
    hull.UniteConvex(second.hull);
    fitLine();
    measure();
}

double CMergeableWordFragment::GetDistanceToLine(CSPoint point) const
{
    return std::abs(slope * point.X - point.Y + intercept) / std::sqrt(slope * slope + 1);
}

std::array<CSPoint, 2> CMergeableWordFragment::GetEndPoints() const
{
    const auto pointAt = [this](int x) {
        return CSPoint(x, RoundHalfAwayFromZero(std::clamp<double>(slope * x + intercept, Rect().Top, Rect().Bottom)));
    };
    return {pointAt(Rect().Left), pointAt(Rect().Right)};
}

// Reads the component's own strokes straight from the page, as an image of the component alone would show them,
// without building that image for each of the many small components of a page.
void CMergeableWordFragment::traceInk(const CRasterComponent& component, const CExtendedRleImage& source)
{
    const Image::CRleImageReader reader(Korv::NotNull(source.GetImage()));
    const CExtendedRleImageData& owners = Korv::NotNull(source.GetData());
    const CSRect& rect = Rect();
    // Only the outer corners of a row can be vertices of the hull, and of those on one level only the two ends.
    std::vector<CLevelEnds> levels;
    // A level for each row and one below the last: the many small components of a page each get their room at once.
    levels.reserve(rect.Height() + 1);
    const auto addLevel = [&levels](int y, int left, int right) {
        if (!levels.empty() && levels.back().Y == y) {
            levels.back().Left = std::min(levels.back().Left, left);
            levels.back().Right = std::max(levels.back().Right, right);
        } else {
            levels.push_back({y, left, right});
        }
    };
    for (int y = std::max<int>(rect.Top, 0); y < std::min<int>(rect.Bottom, reader.Height()); ++y) {
        const CRleLine line = reader.Line(y);
        const auto records = owners.GetLine(y);
        Korv::Assert(std::ssize(records) == line.WordCount());
        int left = 0;
        int right = 0;
        bool isEmpty = true;
        for (const CRleStroke& stroke : line.Crossing(rect.Left, rect.Right)) {
            if (records[&stroke - line.begin()].Component != &component)
                continue;
            const int start = std::max<int>(stroke.Start, rect.Left);
            const int end = std::min<int>(stroke.End, rect.Right);
            sums.AddStroke(start, end, y);
            if (isEmpty)
                left = start;
            right = end;
            isEmpty = false;
        }
        if (!isEmpty) {
            addLevel(y, left, right);
            addLevel(y + 1, left, right);
        }
    }
    if (levels.empty())
        return;
    // Each side's outer ends make a convex chain down the page, and the top and bottom levels join the two chains
    // with level edges, which no chain edge continues, since no two levels share a row. So the chains, put in
    // normal form, are the hull itself: from the top left end along the top level, down the right side, along the
    // bottom level and up the left side.
    std::vector<Korv::CPoint> corners;
    corners.reserve(2 * levels.size());
    addOuterEnds<1>(levels, &CLevelEnds::Left, corners);
    const size_t leftCount = corners.size();
    addOuterEnds<-1>(levels, &CLevelEnds::Right, corners);
    std::vector<CSPoint> vertices;
    vertices.reserve(corners.size());
    vertices.emplace_back(corners.front());
    for (size_t right = leftCount; right < corners.size(); ++right)
        vertices.emplace_back(corners[right]);
    for (size_t left = leftCount - 1; left > 0; --left)
        vertices.emplace_back(corners[left]);
    hull = Zintrax::Geometry::CSPolygon(std::move(vertices));
}

void CMergeableWordFragment::fitLine()
{
    const double count = sums.Count + Regularisation;
    const double xx = sums.XX + Regularisation;
    const double y = sums.Y + Regularisation * Rect().Center().Y;
    const double determinant = count * xx - sums.X * sums.X;
    Korv::Assert(determinant > 0);
    intercept = (y * xx - sums.X * sums.XY) / determinant;
    slope = (count * sums.XY - sums.X * y) / determinant;
}

void CMergeableWordFragment::measure()
{
    double lowest = intercept;
    double highest = intercept;
    for (const CSPoint point : hull) {
        const double level = point.Y - slope * point.X;
        lowest = std::min(lowest, level);
        highest = std::max(highest, level);
    }
    thickness = std::max(1, RoundHalfAwayFromZero(highest - lowest));
    length = std::max(1, RoundHalfAwayFromZero(std::sqrt(slope * slope + 1) * Rect().Width()));
}

} // namespace Pagora::SkewedWordsBuilderPrivate
