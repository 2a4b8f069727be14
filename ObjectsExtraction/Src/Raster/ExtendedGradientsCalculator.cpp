#include "ObjectsExtraction/Src/Raster/ExtendedGradientsCalculator.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Raster/GradientLines.h"
#include "ObjectsExtraction/Src/Raster/StrokeImageBuilder.h"

#include <cstdlib>

namespace Pagora {
namespace {

// Magnitudes of a derivative, which is the brightness step times the area of a box.
constexpr int MinHorizontalMagnitude = 200;
constexpr int MinVerticalMagnitude = 300;
constexpr int MinFaintMagnitude = 90;

// A faint pixel counts when most of the window around it shows the same edge, well enough on average.
constexpr CPoints WindowRadius{15};
constexpr Korv::rational MinWindowCoverage{5, 6};
constexpr int MinMeanWindowMagnitude = 180;

void addStroke(CGradientRleImageBuilder& builder, int start, int end, int magnitudeSum)
{
    builder.AddStroke({start, end}, {magnitudeSum / CGradientLines::BoxArea});
}

void addStrongRuns(const CGradientLine& line, int threshold, CGradientRleImageBuilder& builder)
{
    for (int x = line.FindStrong(0, threshold); x < line.Width(); x = line.FindStrong(x, threshold)) {
        const int start = x;
        int sum = 0;
        for (; std::abs(line[x]) >= threshold; ++x)
            sum += std::abs(line[x]);
        addStroke(builder, start, x, sum);
    }
}

// Finds the strokes of the vertical derivative: strong pixels, and faint ones that lie on a long edge.
class CLongEdgesFinder {
public:
    explicit CLongEdgesFinder(int radius) :
        radius(radius), minCount((WindowSize() * MinWindowCoverage).Floor()),
        minSum(WindowSize() * MinMeanWindowMagnitude)
    {}

    int WindowSize() const { return 2 * radius + 1; }
    void AddStrokes(const CGradientLine& line, CGradientRleImageBuilder& builder);

private:
    struct CCandidate {
        int X;
        int Magnitude;
        bool IsPositive;
    };

    struct CEvidence {
        int Count = 0;
        int Sum = 0;
    };

    // The candidates [First, End), and what those of either sign add up to.
    struct CWindow {
        size_t First = 0;
        size_t End = 0;
        CEvidence Negative;
        CEvidence Positive;

        void Count(const CCandidate& candidate, int times)
        {
            CEvidence& evidence = candidate.IsPositive ? Positive : Negative;
            evidence.Count += times;
            // Capped, or a few dark letters would make up for the rest of the window.
            evidence.Sum += times * std::min(candidate.Magnitude, MinVerticalMagnitude);
        }
    };

    const int radius;
    const int minCount;
    const int minSum;
    std::vector<CCandidate> candidates;
    CWindow window;

    void collectCandidates(const CGradientLine& line);
    bool isAccepted(const CCandidate& candidate, int width);
    bool liesOnLongEdge(int x);
};

void CLongEdgesFinder::AddStrokes(const CGradientLine& line, CGradientRleImageBuilder& builder)
{
    collectCandidates(line);
    window = {};
    int start = 0;
    int end = 0;
    int sum = 0;
    for (const CCandidate& candidate : candidates) {
        if (!isAccepted(candidate, line.Width()))
            continue;
        if (candidate.X != end) {
            if (start < end)
                addStroke(builder, start, end, sum);
            start = candidate.X;
            sum = 0;
        }
        end = candidate.X + 1;
        sum += candidate.Magnitude;
    }
    if (start < end)
        addStroke(builder, start, end, sum);
}

void CLongEdgesFinder::collectCandidates(const CGradientLine& line)
{
    candidates.clear();
    for (int x = 0; (x = line.FindStrong(x, MinFaintMagnitude)) < line.Width();) {
        for (; std::abs(line[x]) >= MinFaintMagnitude; ++x)
            candidates.push_back({x, std::abs(line[x]), line[x] > 0});
    }
}

bool CLongEdgesFinder::isAccepted(const CCandidate& candidate, int width)
{
    const bool windowFits = radius <= candidate.X && candidate.X < width - radius;
    if (!windowFits)
        return candidate.Magnitude >= MinVerticalMagnitude;
    return candidate.Magnitude > MinVerticalMagnitude || liesOnLongEdge(candidate.X);
}

// The window only moves to the right.
bool CLongEdgesFinder::liesOnLongEdge(int x)
{
    for (; window.End < candidates.size() && candidates[window.End].X <= x + radius; ++window.End)
        window.Count(candidates[window.End], 1);
    for (; candidates[window.First].X < x - radius; ++window.First)
        window.Count(candidates[window.First], -1);

    const auto isEnough = [this](CEvidence evidence) { return evidence.Count >= minCount && evidence.Sum >= minSum; };
    return isEnough(window.Negative) || isEnough(window.Positive);
}

} // namespace

bool CanCalculateExtendedGradients(const Image::IImage& image)
{
    return image.GetColorType() == Image::TColorType::Gray
        && std::min(image.GetWidth(), image.GetHeight()) > 2 * CGradientLines::BoxDepth;
}

CExtendedGradientsCalculator::CExtendedGradientsCalculator(const Image::IImage& image) :
    image(&image), windowRadius(WindowRadius.ToPixels(Image::GetImageResolution(image)))
{
    Korv::Assert(CanCalculateExtendedGradients(image));
}

CExtendedGradientsCalculator::CGradients CExtendedGradientsCalculator::Calculate() const
{
    // The images go to the host and stay with the page, so they must not lie on a heap of the module.
    const Korv::CMemoryManagerSwitcher onDefaultHeap;
    CGradientRleImageBuilder horizontal(image->GetInfo());
    CGradientRleImageBuilder vertical(image->GetInfo());
    CGradientLines lines(*image);
    CLongEdgesFinder longEdges(windowRadius);
    for (int y = 0; y < image->GetHeight(); ++y) {
        if (CGradientLines::BoxDepth <= y && y < image->GetHeight() - CGradientLines::BoxDepth) {
            lines.MoveToRow(y);
            addStrongRuns(lines.Horizontal(), MinHorizontalMagnitude, horizontal);
            if (image->GetWidth() > longEdges.WindowSize())
                longEdges.AddStrokes(lines.Vertical(), vertical);
            else
                addStrongRuns(lines.Vertical(), MinVerticalMagnitude, vertical);
        }
        horizontal.EndLine();
        vertical.EndLine();
    }
    return {horizontal.Finish(), vertical.Finish()};
}

} // namespace Pagora
