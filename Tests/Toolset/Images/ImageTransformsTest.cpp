/*
 * Tests image transforms mostly against slow oracles: a lambda says which source pixel or mean a
 * target pixel must show, and expectPixels compares that with what valueAt reads. The
 * parameterised tests run for black-and-white, gray and colour alike; forRandomImages hands noise
 * images to a check and then confirms that the source was left unchanged. The plain tests use
 * small hand-made images with literal results. Some transforms also append a step to a coordinates
 * converter, so one converter has to follow an image through its transforms in the order they are
 * applied.
 */
#include "Toolset/Images/ImageTransforms.h"

#include "Platform/Image/Metadata.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/Regions.h"

#include <gmock/gmock.h>

#include <random>
#include <thread>

namespace Pagora {
namespace {

using Image::IImage;
using Image::TColorType;
using Image::TMirrorDirection;
using Korv::CPoint;
using Korv::CRect;
using Korv::CSize;
using testing::ElementsAre;

// One channel of one pixel; black-and-white is 1 for black.
int valueAt(const IImage& image, int x, int y, int channel = 0)
{
    // A bool turns into 1 for black and 0 for white, and the channel is ignored here and for gray.
    if (IsBWImage(image))
        return Image::CRleImageReader(image).Line(y).IsBlack(x);
    if (image.GetColorType() == TColorType::Gray)
        return Image::CGrayImageReader(image).Line(y)[x];
    // Pixels take three bytes each, blue first, so red of pixel 5 is byte 3 * 5 + 2 = 17.
    return Image::CRgbImageReader(image).Line(y)[3 * x + channel];
}

// The oracle gets target coordinates and a channel and returns the expected value. A failed
// assertion leaves only this function, so the calling test goes on to its next comparison.
template<class TOracle>
void expectPixels(const IImage& image, CSize size, TOracle expected)
{
    // The size has to match before any pixel is read, as the loops below run over the expected
    // size and valueAt checks no bounds.
    ASSERT_EQ(GetImageSize(image), size);
    const int channels = image.GetColorType() == TColorType::Color ? 3 : 1;
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x) {
            for (int c = 0; c < channels; ++c)
                ASSERT_EQ(valueAt(image, x, y, c), expected(x, y, c)) << "at " << x << ", " << y;
        }
    }
}

// Takes the values row by row and derives the height from their number, so the width must divide
// it: 14 values at width 1 make a column of 14 rows.
Korv::CPtr<IImage> grayOf(int width, const std::vector<uint8_t>& values)
{
    const auto image = CreateGrayImage(width, static_cast<int>(values.size()) / width, 300);
    Image::CGrayImageWriter writer(*image);
    for (int y = 0; y < writer.Height(); ++y)
        std::copy_n(&values[y * width], width, writer.Line(y).begin());
    return image;
}

// Lists channel 0 row by row, so a colour image gives its blue bytes. With width 3, index 4 is
// pixel (1, 1).
std::vector<int> valuesOf(const IImage& image)
{
    std::vector<int> values;
    for (int i = 0; i < GetImageSize(image).Area(); ++i)
        values.push_back(valueAt(image, i % image.GetWidth(), i / image.GetWidth()));
    return values;
}

class TransformsOfNoise : public testing::TestWithParam<TColorType> {
protected:
    // The channels differ from one another, so an exchange of blue and red would show in a painted
    // pixel.
    static constexpr Image::CImageColor Ink{.Blue = 10, .Green = 20, .Red = 30, .Gray = 200, .IsWhite = false};

    // Both ends are included, and high must not be below low. The cast comes before the addition
    // so that a negative low is added in signed arithmetic.
    int between(int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); }
    // Indexed by the numeric value of the colour type, so the entries must keep the order
    // black-and-white, gray, colour. For colour, channel 2 gives 30, the red of Ink.
    int inkValue(int channel) const { return std::array{1, 200, 10 + 10 * channel}[static_cast<int>(GetParam())]; }
    // Inversion maps v to this value minus v.
    int maxValue() const { return GetParam() == TColorType::BlackWhite ? 1 : 255; }

    // Runs the check on images of odd and even sizes, from a single pixel up.
    template<class TCheck>
    void forRandomImages(TCheck check)
    {
        // The limits grow with the round: round 0 can only make a 1 by 1 image, while round 39
        // reaches up to 40 by 79.
        for (int round = 0; round < 40; ++round) {
            const auto image =
                CreateImageOfColorType(GetParam(), between(1, 1 + round), between(1, 1 + 2 * round), 301);
            for (int y = 0; y < image->GetHeight(); ++y)
                fillLine(*image, y);
            SCOPED_TRACE(round);
            // Taken before the check so that a transform which writes into its source is noticed
            // afterwards.
            const std::vector<int> before = valuesOf(*image);
            check(*image, image->GetWidth(), image->GetHeight());
            EXPECT_EQ(valuesOf(*image), before);
        }
    }

private:
    // The seed is fixed and the framework builds a new fixture for each test, so a failing round
    // can be repeated.
    std::mt19937 random{1};

    void fillLine(IImage& image, int y)
    {
        if (!IsBWImage(image)) {
            for (uint8_t& byte : image.GetBytePixels().WritableLine(y))
                byte = static_cast<uint8_t>(random());
            return;
        }
        // Some strokes touch.
        std::vector<CRleStroke> strokes;
        // Starts at 0 to 3, then leaves a gap of 0 to 4; a gap of 0 gives the touching strokes.
        // The end is exclusive and clipped to the width: at width 10, a stroke of 4 from column 8
        // becomes {8, 10}. If the first start is past the width, the row stays blank.
        for (int x = between(0, 3); x < image.GetWidth(); x = strokes.back().End + between(0, 4))
            strokes.emplace_back(x, std::min(x + between(1, 4), image.GetWidth()));
        GetRleImageWriter(image).SetLine(y, strokes);
    }
};

INSTANTIATE_TEST_SUITE_P(
    EveryColorType, TransformsOfNoise, testing::Values(TColorType::BlackWhite, TColorType::Gray, TColorType::Color));

TEST_P(TransformsOfNoise, ReorientationIsExact)
{
    forRandomImages([](const IImage& image, int w, int h) {
        const auto at = [&](int x, int y, int c) { return valueAt(image, x, y, c); };
        // Width and height change places, and target (x, y) shows source (y, x).
        expectPixels(*TransposeImage(image), {h, w}, [&](int x, int y, int c) { return at(y, x, c); });
        expectPixels(*MirrorImage(image, TMirrorDirection::LeftRight), {w, h},
            [&](int x, int y, int c) { return at(w - 1 - x, y, c); });
        expectPixels(*MirrorImage(image, TMirrorDirection::TopBottom), {w, h},
            [&](int x, int y, int c) { return at(x, h - 1 - y, c); });
        // Positive angles turn clockwise: target (0, 0) shows source (0, h - 1), so the bottom
        // left corner moves to the top left.
        expectPixels(*RotateImage(image, 90), {h, w}, [&](int x, int y, int c) { return at(y, h - 1 - x, c); });
        // Here target (0, 0) shows source (w - 1, 0), the top right corner.
        expectPixels(*RotateImage(image, -90), {h, w}, [&](int x, int y, int c) { return at(w - 1 - y, x, c); });
        // 540 degrees is a full turn and a half, so it must give the same pixels as 180.
        expectPixels(
            *RotateImage(image, 540), {w, h}, [&](int x, int y, int c) { return at(w - 1 - x, h - 1 - y, c); });
    });
}

TEST_P(TransformsOfNoise, EditingActsInsideAnOverhangingRegion)
{
    forRandomImages([&](const IImage& image, int w, int h) {
        const auto region = CreateRegion();
        // Corners run from -5 to w or h, so rectangles may overlap one another, hang over any
        // side, or miss the image altogether.
        for (int count = between(1, 4); count > 0; --count)
            region->Unite(CRect(CPoint{between(-5, w), between(-5, h)}, CSize{between(1, w + 5), between(1, h + 5)}));
        const auto inside = [&](int x, int y) { return region->Contains(CPoint{x, y}); };
        const auto at = [&](int x, int y, int c) { return valueAt(image, x, y, c); };

        // Parts of the region beyond the image must have no effect and must not enlarge the
        // result.
        expectPixels(*PaintRegions(image, *region, Ink), {w, h},
            [&](int x, int y, int c) { return inside(x, y) ? inkValue(c) : at(x, y, c); });
        expectPixels(*InvertImage(image, *region), {w, h},
            [&](int x, int y, int c) { return inside(x, y) ? maxValue() - at(x, y, c) : at(x, y, c); });
        expectPixels(*InvertImage(image), {w, h}, [&](int x, int y, int c) { return maxValue() - at(x, y, c); });

        // The cuts take their size from these bounds, even where they leave the image. With a top
        // left of (-3, 2), cut pixel (0, 0) stands for source (-3, 2) and gets the fill, while (3,
        // 0) shows source (0, 2).
        const CRect bounds = region->GetBoundingRect();
        expectPixels(*CutImage(image, *region, Ink), bounds.Size(), [&](int x, int y, int c) {
            const CPoint from = bounds.TopLeft() + CPoint{x, y};
            // Both conditions are needed: a point may be in the region yet off the image, where it
            // must not be read.
            return region->Contains(from) && GetImageRect(image).Contains(from) ? at(from.X, from.Y, c) : inkValue(c);
        });
        // No fill colour is passed, so what lies off the image must be white: 255 in each colour
        // channel, but 0 for gray and black-and-white, where values grow with ink.
        expectPixels(*CutImageRect(image, bounds), bounds.Size(), [&](int x, int y, int c) {
            const CPoint from = bounds.TopLeft() + CPoint{x, y};
            return GetImageRect(image).Contains(from) ? at(from.X, from.Y, c)
                : GetParam() == TColorType::Color     ? 255
                                                      : 0;
        });
    });
}

TEST_P(TransformsOfNoise, ScalingTakesTheRoundedMeanOrTheNearestPixel)
{
    forRandomImages([&](const IImage& image, int w, int h) {
        // The mean over a rectangle of the image with its pixels repeated so many times.
        const auto mean = [&](const CRect& rect, CSize repeats, int c) {
            int64_t sum = 0;
            // Division finds the first source pixel that the rectangle touches, and the loop ends
            // when a pixel's repeated block starts beyond it. Each value is weighted by the area
            // its block shares with the rectangle, which keeps the sum in integers.
            for (int y = rect.Top / repeats.Height; y * repeats.Height < rect.Bottom; ++y) {
                for (int x = rect.Left / repeats.Width; x * repeats.Width < rect.Right; ++x)
                    sum += valueAt(image, x, y, c)
                        * (rect & CRect({x * repeats.Width, y * repeats.Height}, repeats)).Area();
            }
            return Korv::rational(sum, rect.Area()).Round();
        };
        // A power of 1 halves the image, and negative powers enlarge it.
        const auto half = ScaleImageByPowerOfTwo(image, 1);
        EXPECT_EQ(GetImageResolution(*half), ScaleLengthByPowerOfTwo(301, 1));
        // Clipping the 2 by 2 block to the image leaves the missing half of an odd edge out of the
        // mean. At width 3, target column 1 covers source column 2 alone.
        expectPixels(*half, GetScaledDownTwiceSize({w, h}), [&](int x, int y, int c) {
            return mean(CRect({2 * x, 2 * y}, {2, 2}) & GetImageRect(image), {1, 1}, c);
        });
        // Each source pixel becomes a 4 by 4 block, so target column 7 shows source column 1.
        expectPixels(*ScaleImageByPowerOfTwo(image, -2), {4 * w, 4 * h},
            [&](int x, int y, int c) { return valueAt(image, x / 4, y / 4, c); });

        const CSize size{between(1, 40), between(1, 40)};
        // Repeating the source size times makes its width w * size.Width, which divides evenly
        // into target pixels w wide. From 3 columns to 2, target column 0 covers repeated columns
        // 0 to 2, so source columns 0 and 1 weigh 2 and 1.
        expectPixels(*StretchImageToSize(image, size, 100), size, [&](int x, int y, int c) {
            return mean(CRect({x * w, y * h}, {w, h}), size, c);
        });
        // The oracle asks the converter for the source pixel, so the test holds the recorded
        // coordinates and the copied pixels to the same choice.
        const auto chain = CreateCompoundCoordinatesConverter();
        const auto nearest = StretchImage(image, {size.Width, size.Height, 0, 0}, Image::TStretchMode::Nearest, chain);
        expectPixels(*nearest, size, [&](int x, int y, int c) {
            const CPoint from = chain->ToSource(CPoint{x, y});
            return valueAt(image, from.X, from.Y, c);
        });
    });
}

TEST_P(TransformsOfNoise, BandsOfRowsOnOtherThreadsMakeTheSamePixels)
{
    // Every band on a thread of its own, started last band first.
    const Image::CRowBandsRunner onThreads = [](int bandCount, const std::function<void(int band)>& work) {
        std::vector<std::thread> threads;
        // Band numbers run from 0 to bandCount - 1, and starting with the last keeps the work from
        // relying on ascending order.
        for (int band = bandCount - 1; band >= 0; --band)
            threads.emplace_back(work, band);
        // All bands must be finished before the runner returns, because the caller then uses the
        // result. Destroying a thread that was not joined would also end the program.
        std::ranges::for_each(threads, &std::thread::join);
    };
    const auto expectSame = [](const IImage& banded, const IImage& alone) {
        // expectPixels takes its channel count from the banded image alone, so the colour types
        // are compared separately.
        EXPECT_EQ(banded.GetColorType(), alone.GetColorType());
        expectPixels(banded, GetImageSize(alone), [&](int x, int y, int c) { return valueAt(alone, x, y, c); });
    };
    forRandomImages([&](const IImage& image, int, int) {
        // Tall enough for several bands.
        const CSize size{between(1, 40), between(1, 100)};
        expectSame(*StretchImageToSize(image, size, 100, nullptr, onThreads), *StretchImageToSize(image, size, 100));
        // Stretched first to give the conversions more rows to divide: even a source of one row
        // becomes 33 rows.
        const auto tall = StretchImageToSize(image, {image.GetWidth(), 3 * image.GetHeight() + 30}, 301);
        expectSame(*ConvertImageToGray(*tall, onThreads), *ConvertImageToGray(*tall));
        expectSame(*ConvertImageToRGB(*tall, onThreads), *ConvertImageToRGB(*tall));
    });
}

TEST_P(TransformsOfNoise, AChainOfTransformsRecordsWhereAMarkGoes)
{
    // A black block of 30 by 20 pixels on white, off centre so that mirroring and turning move it.
    const CRect mark(120, 40, 150, 60);
    const auto metadata = Image::CreateMetadata();
    // Set before the first step, and looked for again after the last one.
    metadata->Set(Image::IsPhotoKey, 1);
    auto image = PaintRegions(
        *CreateImageOfColorType(GetParam(), 201, 151, 300), *CreateRegionFromRect(mark), Image::BlackColor);
    image->SetMetadata(metadata);

    const auto chain = CreateCompoundCoordinatesConverter();
    // The lambdas hold image by reference, so each transforms the result of the step before it.
    // Their order matters, since the chain appends one step for each.
    const std::function<Korv::CPtr<IImage>()> steps[] = {
        [&] {
            // The rectangle overhangs the top by 10 rows. The mark moves to (90, 50, 120, 70)
            // here, and the transposition then takes it to (50, 90, 70, 120).
            return CutImage(*image, *CreateRegionFromRect({30, -10, 190, 111}), Image::WhiteColor, chain);
        },
        [&] { return TransposeImage(*image, chain); },
        [&] { return MirrorImage(*image, TMirrorDirection::TopBottom, chain); },
        [&] { return TransformImage(*image, Image::StretchTwiceTransformer, nullptr, chain); },
        [&] { return RotateImage(*image, 270, Image::WhiteColor, chain); },
        [&] {
            return StretchImageToSize(*image, {400, 200}, 300, chain);
        },
        [&] {
            return RotateImage(*image, {45, 2}, Image::WhiteColor, chain);
        },
        [&] { return TransformImage(*image, Image::ScaleDownTwiceTransformer, nullptr, chain); },
    };
    for (const auto& step : steps) {
        image = step();
        // Thresholding gives one way to find the ink for all three colour types, even where
        // scaling has blurred its edges.
        const CRect found = CreateRegionFromBWImage(*ConvertImageToBW(*image, 127))->GetBoundingRect();
        const CRect expected = chain->ToTarget(mark);
        // Each rectangle, grown by one pixel, must contain the other, so the found mark may be
        // neither larger nor smaller than predicted by more than that.
        EXPECT_TRUE(found.Inflated(1, 1).Contains(expected) && expected.Inflated(1, 1).Contains(found))
            << chain->GetStepCount();
        // Checks the way back as well: the centre of the found mark must land at least 5 pixels
        // inside the original, within (125, 45, 145, 55).
        EXPECT_TRUE(mark.Inflated(-5, -5).Contains(chain->ToSource(found.Center())));
        EXPECT_EQ(chain->GetTargetSize(), GetImageSize(*image));
    }
    EXPECT_EQ(chain->GetStepCount(), std::ssize(steps));
    // The photo mark has to survive all the steps and a plain copy too.
    EXPECT_TRUE(IsPhotoImage(*CopyImage(*image)));
}

TEST(ImageTransforms, TheWidestImagesHalveAndTransposeUpToTheirLastColumn)
{
    // A stroke that ends in the last column ends just before the terminator starts.
    constexpr int Last = MaxImageSide - 1;
    const auto strip = CreateBWImage(MaxImageSide, 3, 300);
    // The second stroke covers the last three columns, Last - 2 to Last.
    GetRleImageWriter(*strip).SetLine(0, std::vector<CRleStroke>{{0, 2}, {Last - 2, Last + 1}});
    GetRleImageWriter(*strip).SetLine(2, std::vector<CRleStroke>{{Last, Last + 1}});

    const auto half = ScaleImageByPowerOfTwo(*strip, 1);
    ASSERT_EQ(GetImageSize(*half), (CSize{MaxImageSide / 2, 2}));
    const Image::CRleImageReader halved(*half);
    // Two black pixels of a block's four make it black, and one does not. Columns Last - 1 and
    // Last fill half of the final block, while column Last - 2 is alone in the block before and
    // vanishes.
    EXPECT_EQ(halved.Line(0), CRleLineBuffer({{0, 1}, {Last / 2, Last / 2 + 1}}).Line());
    // The third row has no partner, so its blocks are one row high and one black pixel of two is
    // enough.
    EXPECT_EQ(halved.Line(1), CRleLineBuffer({{Last / 2, Last / 2 + 1}}).Line());

    const auto transposed = TransposeBWImage(*strip);
    ASSERT_EQ(GetImageSize(*transposed), (CSize{3, MaxImageSide}));
    const Image::CRleImageReader columns(*transposed);
    // Row x of the result is column x of the strip, so its strokes count the strip's rows: column
    // 0 is black in row 0 only.
    EXPECT_EQ(columns.Line(0), CRleLineBuffer({{0, 1}}).Line());
    EXPECT_TRUE(columns.Line(2).IsEmpty());
    EXPECT_EQ(columns.Line(Last - 1), CRleLineBuffer({{0, 1}}).Line());
    // Rows 0 and 2 are black in the last column, and the blank row between them must keep the
    // strokes apart.
    EXPECT_EQ(columns.Line(Last), CRleLineBuffer({{0, 1}, {2, 3}}).Line());
}

// Sizes on both sides of the 64 rows and columns that a transposition handles at a time, with rows that touch, fill
// the width, or are blank. Each column comes back as its whole runs, none of them cut in two.
TEST(ImageTransforms, TransposingGivesTheWholeRunsOfEachColumn)
{
    std::mt19937 random(3);
    for (const CSize size :
        {CSize{1, 1}, CSize{64, 64}, CSize{63, 65}, CSize{65, 130}, CSize{130, 64}, CSize{200, 129}}) {
        const auto image = CreateBWImage(size.Width, size.Height, 300);
        Image::CRleImageWriter writer(*image);
        for (int y = 0; y < size.Height; ++y) {
            std::vector<CRleStroke> strokes;
            // Kind 0 fills the row and kind 1 leaves it blank. Higher kinds draw strokes of 1 to 3
            // * kind pixels with gaps of 0 to 3, so kind 2 gives lengths up to 6 and kind 7 up to
            // 21.
            const int kind = static_cast<int>(random() % 8);
            if (kind == 0)
                strokes.emplace_back(0, size.Width);
            for (int x = static_cast<int>(random() % 3); kind > 1 && x < size.Width;) {
                const int end = std::min(size.Width, x + 1 + static_cast<int>(random() % (kind * 3)));
                strokes.emplace_back(x, end);
                x = end + static_cast<int>(random() % 4);
            }
            writer.SetLine(y, strokes);
        }
        SCOPED_TRACE(testing::Message() << size.Width << " by " << size.Height);
        const auto transposed = TransposeImage(*image);
        ASSERT_EQ(GetImageSize(*transposed), (CSize{size.Height, size.Width}));
        const Image::CRleImageReader reader(*image);
        for (int x = 0; x < size.Width; ++x) {
            std::vector<CRleStroke> column;
            for (int y = 0; y < size.Height; ++y) {
                if (!reader.Line(y).IsBlack(x))
                    continue;
                // A run grows while its exclusive end equals the current row; otherwise a new one
                // starts. Black rows 3, 4 and 6 give {3, 5} and {6, 7}.
                if (!column.empty() && column.back().End == y)
                    ++column.back().End;
                else
                    column.emplace_back(y, y + 1);
            }
            const CRleLine line = Image::CRleImageReader(*transposed).Line(x);
            ASSERT_EQ(std::vector<CRleStroke>(line.begin(), line.end()), column) << "column " << x;
        }
    }
}

TEST(ImageTransforms, AnImpossibleResultIsRefusedAndNotRecorded)
{
    const auto chain = CreateCompoundCoordinatesConverter();
    const auto strip = CreateBWImage(20'000, 2, 300);
    // Doubling would need 40,000 columns, more than an image may have.
    EXPECT_THROW(TransformImage(*strip, Image::StretchTwiceTransformer, nullptr, chain), Korv::CCheckException);
    // An empty region has empty bounds, which leaves no image to make.
    EXPECT_THROW(CutImage(*strip, *CreateRegion(), Image::WhiteColor, chain), Korv::CCheckException);
    // Both failed calls were given the chain, so a step may be recorded only once the result is
    // known to be possible.
    EXPECT_EQ(chain->GetStepCount(), 0);
    // The diagonal of this square is about 42,426 pixels, too long for an image side, and the
    // answer is an empty optional instead of an exception.
    EXPECT_EQ(GetRotatedSize({30'000, 30'000}, 45), std::nullopt);
    // The width is 100 cos 30 + 10 sin 30, about 91.6, and the height 100 sin 30 + 10 cos 30,
    // about 58.7.
    EXPECT_EQ(GetRotatedSize({100, 10}, 30), (CSize{92, 59}));
}

TEST(ImageTransforms, ConversionsKeepZeroGrayWhite)
{
    const auto red =
        PaintRegions(*CreateColorImage(2, 1, 300), *CreateRegionFromRect({0, 0, 1, 1}), {.Blue = 0, .Green = 0});
    const auto gray = ConvertImageToGray(*red);
    // Colour bytes grow with light and gray ones with ink. Pure red has a brightness of about
    // 0.299 * 255 = 76, which is stored as 255 - 76 = 179.
    EXPECT_THAT(valuesOf(*gray), ElementsAre(179, 0));
    EXPECT_THAT(Image::CRgbImageReader(*ConvertImageToRGB(*gray)).Line(0), ElementsAre(76, 76, 76, 255, 255, 255));
    // A pixel turns black only when its gray exceeds the threshold, so 179 stays white at 179 and
    // becomes black at 178.
    EXPECT_THAT(valuesOf(*ConvertImageToBW(*red, 179)), ElementsAre(0, 0));
    EXPECT_THAT(valuesOf(*ConvertImageToGray(*ConvertImageToBW(*red, 178))), ElementsAre(255, 0));

    EXPECT_THAT(valuesOf(*BinarizeImage(*grayOf(5, {10, 14, 60, 12, 70}))), ElementsAre(0, 0, 1, 0, 1));
    // A single gray value offers nothing to separate, and the decision then falls between 127 and
    // 128.
    EXPECT_THAT(valuesOf(*BinarizeImage(*grayOf(1, {127}))), ElementsAre(0));
    EXPECT_THAT(valuesOf(*BinarizeImage(*grayOf(1, {128}))), ElementsAre(1));
}

TEST(ImageTransforms, OpeningWipesInkLessTallThanTheElement)
{
    const auto column = grayOf(1, {0, 0, 9, 9, 9, 0, 5, 7, 8, 6, 0, 4, 4, 4});
    // Each value becomes the highest minimum among the windows of three that contain it. For 7
    // these are 0, 5 and 6, from {0, 5, 7}, {5, 7, 8} and {7, 8, 6}, so it drops to 6.
    EXPECT_THAT(valuesOf(*OpenGrayImageVertically(*column, 3)), ElementsAre(0, 0, 9, 9, 9, 0, 5, 6, 6, 6, 0, 4, 4, 4));
    // The three 9s are now too short and vanish. The 4s are just as short but reach the bottom
    // edge, and rows beyond the image do not wipe them.
    EXPECT_THAT(valuesOf(*OpenGrayImageVertically(*column, 4)), ElementsAre(0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 0, 4, 4, 4));
}

TEST(ImageTransforms, GarbageIsWhatIsSmallAndWhollyInsideTheRegion)
{
    // In order: 4 pixels wide, so larger than 3; reaching row 10, just below the region; two 2 by
    // 2 blocks that touch at a corner and count as one piece of 4 by 4; and a pixel in the
    // region's hole.
    const std::vector<CRect> kept{{10, 0, 14, 1}, {2, 9, 3, 11}, {6, 5, 8, 7}, {8, 7, 10, 9}, {18, 5, 19, 6}};
    const auto ink = CreateRegionFromRects(kept);
    // Exactly 3 by 3 and inside the region, so the limit itself still counts as small and this
    // block goes.
    ink->Unite(CRect(0, 0, 3, 3));
    const auto page = PaintRegions(*CreateBWImage(20, 20, 300), *ink, Image::BlackColor);
    const auto region = CreateRegionFromRect({-5, -5, 25, 10});
    region->Subtract(CRect(17, 4, 20, 7));
    EXPECT_TRUE(CreateRegionFromBWImage(*RemoveGarbage(*page, *region, 3))->IsEqual(*CreateRegionFromRects(kept)));
    EXPECT_THROW(RemoveGarbage(*CreateGrayImage(2, 2, 300), *region, 3), Korv::CInternalError);
}

TEST(ImageFunctions, RleDataIsTheWholeImageOrAPartInsideIt)
{
    const auto page = PaintRegions(*CreateBWImage(9, 3, 300), *CreateRegionFromRect({2, 1, 7, 2}), Image::BlackColor);
    // Left equals right, so the rectangle is empty and stands for the whole image.
    Korv::CRect whole(5, 1, 5, 3);
    EXPECT_EQ(GetRleImageDataSize(*GetRleImageData(*page, whole)), (CSize{9, 3}));
    EXPECT_EQ(whole, Korv::CRect(0, 0, 9, 3)) << "an empty rectangle is written back as the image's";
    Korv::CRect part(4, 1, 9, 3);
    // Strokes are relative to the part: columns 4 to 6 of row 1 are black, which become {0, 3}.
    EXPECT_THAT(GetRleImageData(*page, part)->IndexLines(), ElementsAre(CRleLineBuffer{{0, 3}}.Line(), EmptyRleLine));
    EXPECT_EQ(part, Korv::CRect(4, 1, 9, 3));
    Korv::CRect outside(4, 1, 10, 3);
    EXPECT_THROW(GetRleImageData(*page, outside), Korv::CInternalError);
    EXPECT_THROW(GetRleImageData(*CreateGrayImage(2, 2, 300)), Korv::CInternalError);
}

TEST(ImageFunctions, APhotoHasANonZeroMarkOf32Bits)
{
    const auto image = CreateBWImage(1, 1, 300);
    EXPECT_FALSE(IsPhotoImage(*image));
    const auto metadata = Image::CreateMetadata();
    // The last value does not fit into 32 bits. Its low half is 1, so merely cutting it down would
    // wrongly report a photo.
    for (const auto& [value, isPhoto] : {std::pair<int64_t, bool>{0, false}, {-1, true}, {0x100000001, false}}) {
        metadata->Set(Image::IsPhotoKey, value);
        image->SetMetadata(metadata);
        EXPECT_EQ(IsPhotoImage(*image), isPhoto);
    }
}

TEST(Regions, PixelListsComeBackInRasterOrder)
{
    // The last list has pixels in a row that touch and a gap that must stay open.
    const std::vector<CPixelList> lists{{{4, 5}, {3, 4}, {4, 4}, {3, 4}}, {}, {{5, 2}, {3, 2}, {8, 2}, {4, 2}, {6, 2}}};
    const auto regions = CreateRegionsFromPixelLists(lists);
    // Pixels are ordered by row and then column, and the repeated (3, 4) appears once. The empty
    // list keeps its place, so results and lists share their indices.
    EXPECT_THAT(GetRegionsPixels(regions),
        ElementsAre(
            CPixelList{{3, 4}, {4, 4}, {4, 5}}, CPixelList{}, CPixelList{{3, 2}, {4, 2}, {5, 2}, {6, 2}, {8, 2}}));
    EXPECT_THAT(GetRegionShortRects(*regions[0]), ElementsAre(CSRect(3, 4, 5, 5), CSRect(4, 5, 5, 6)));
    // Pixels count as unit squares, so the hull has corners (3, 4), (5, 4), (5, 6), (4, 6) and (3,
    // 5).
    EXPECT_EQ(GetRegionConvexHull(*regions[0]).Size(), 5);
}

} // namespace
} // namespace Pagora
