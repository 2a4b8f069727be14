/*
 * Computes both derivatives of a gray image with running sums, so that the work for a row does not
 * grow with the height of the boxes. Each move to a row first updates two sums for every column,
 * then adds neighbouring columns into the finished lines. The column sums carry over from row to
 * row, so rows must be visited from BoxDepth on, one by one, with none skipped or repeated.
 */
#include "ObjectsExtraction/Src/Raster/GradientLines.h"

#include <cstdlib>
#include <cstring>

namespace Pagora {
namespace {

// Every sum fits 16 bits, so the work goes eight columns at a time.
constexpr int Lanes = 8;
using TValues = int16_t __attribute__((vector_size(Lanes * sizeof(int16_t))));
using TPixels = uint8_t __attribute__((vector_size(Lanes)));

// The loops step by whole vectors and may run up to 7 columns past the last one, and some loads
// start 2 columns further on.
constexpr int SpareColumns = 2 * Lanes;

// Copying bytes allows any start column, while a vector pointer would need an aligned address.
TValues load(const int16_t* first)
{
    TValues values;
    std::memcpy(&values, first, sizeof(values));
    return values;
}

void store(int16_t* first, TValues values)
{
    std::memcpy(first, &values, sizeof(values));
}

// The columns beyond the line read as 0.
inline TValues loadPixels(std::span<const uint8_t> line, size_t x)
{
    TPixels pixels{};
    if (x + Lanes <= line.size()) [[likely]]
        std::memcpy(&pixels, &line[x], Lanes);
    else
        std::copy(line.begin() + x, line.end(), reinterpret_cast<uint8_t*>(&pixels));
    return __builtin_convertvector(pixels, TValues);
}

// A comparison sets all bits of a lane or none, so the 128 bits can be tested as two words.
bool isAnySet(TValues mask)
{
    uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof(halves));
    return (halves[0] | halves[1]) != 0;
}

} // namespace

CGradientLine::CGradientLine(int width) : width(width), values(width + SpareColumns) {}

int CGradientLine::FindStrong(int x, int threshold) const
{
    const int16_t limit = static_cast<int16_t>(threshold);
    for (; x < width; x += Lanes) {
        const TValues block = load(&values[x]);
        // Comparing the negated block too finds steps of either sign. With threshold 20, a block
        // at column 8 that starts 0, 4, -25 gives column 10. The zeros kept after the last column
        // stop a positive threshold from matching there.
        if (isAnySet((block >= limit) | (-block >= limit))) {
            while (std::abs(values[x]) < threshold)
                ++x;
            return x;
        }
    }
    return width;
}

// Members are initialised in the order of their declaration, so the reader must stay first and the
// sums must precede the steps, which copy their zeros.
CGradientLines::CGradientLines(const Image::IImage& image) :
    reader(image), columnSums(reader.Width() + SpareColumns), columnSteps(columnSums), horizontal(reader.Width()),
    vertical(reader.Width())
{}

void CGradientLines::MoveToRow(int y)
{
    if (y == BoxDepth)
        startColumns();
    else
        slideColumns(y);
    sumColumns();
}

// Prepares row 3 from rows 0 to 5: the sums take rows 1 to 5, the steps rows 3 to 5 less rows 0 to
// 2. It adds to the zeros left by the constructor.
void CGradientLines::startColumns()
{
    for (int y = 0; y < 2 * BoxDepth; ++y) {
        const std::span<const uint8_t> line = reader.Line(y);
        for (size_t x = 0; x < line.size(); ++x) {
            columnSums[x] += std::abs(y - BoxDepth) <= BoxHalfWidth ? line[x] : 0;
            columnSteps[x] += y < BoxDepth ? -line[x] : line[x];
        }
    }
}

void CGradientLines::slideColumns(int y)
{
    static_assert(BoxHalfWidth == BoxDepth - 1, "The same row enters the boxes of both derivatives.");
    const auto entering = reader.Line(y + BoxHalfWidth);
    const auto leavingSum = reader.Line(y - BoxHalfWidth - 1);
    const auto changingBox = reader.Line(y - 1);
    const auto leavingStep = reader.Line(y - BoxDepth - 1);
    int16_t* sums = columnSums.data();
    // For row 4, row 6 enters both and row 1 leaves the sums. In the steps, row 3 passes from the
    // added box to the subtracted one, hence the factor 2, and row 0 leaves the subtracted box,
    // hence the plus.
    int16_t* steps = columnSteps.data();
    for (size_t x = 0; x < entering.size(); x += Lanes) {
        const TValues entered = loadPixels(entering, x);
        store(sums + x, load(sums + x) + entered - loadPixels(leavingSum, x));
        store(steps + x, load(steps + x) + entered - 2 * loadPixels(changingBox, x) + loadPixels(leavingStep, x));
    }
}

// A step from 0 to 100 gives 15 * 100 = 1500. The largest magnitude, 15 * 255 = 3825, is well
// within 16 bits.
void CGradientLines::sumColumns()
{
    const int width = reader.Width();
    int16_t* target = horizontal.values.data();
    for (int x = BoxDepth; x < width - BoxDepth; x += Lanes) {
        const int16_t* sums = &columnSums[x];
        store(target + x,
            load(sums) + load(sums + 1) + load(sums + 2) - load(sums - 1) - load(sums - 2) - load(sums - 3));
    }
    // The last vector may have written past the valid columns, so they are cleared again. The
    // columns before the first valid one are never written and stay 0.
    std::fill(horizontal.values.begin() + (width - BoxDepth), horizontal.values.end(), 0);

    target = vertical.values.data();
    for (int x = BoxHalfWidth; x < width - BoxHalfWidth; x += Lanes) {
        const int16_t* steps = &columnSteps[x];
        store(target + x, load(steps - 2) + load(steps - 1) + load(steps) + load(steps + 1) + load(steps + 2));
    }
    std::fill(vertical.values.begin() + (width - BoxHalfWidth), vertical.values.end(), 0);
}

} // namespace Pagora
