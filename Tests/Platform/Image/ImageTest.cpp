/*
 * Exercises images and the services that work on them: run-length lines and their writers, copies
 * that share storage, archives, transposing, stretching, preprocessing and face detection. Most
 * tests build a small page from strokes, run one service obtained by its registered name, and read
 * the result back as strokes or pixels. A stroke covers the pixels from its start up to but not
 * including its end, and a line of strokes is closed by a terminator. In gray images 0 is white
 * and larger values are darker. Random pages use a fixed seed.
 */
#include "Platform/Image/FaceDetector.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Image/ImagePreprocessor.h"
#include "Platform/Image/ImageServices.h"
#include "Platform/Image/Internal/Operations.h"
#include "Platform/Image/Metadata.h"
#include "Platform/Image/PdfReader.h"
#include "Platform/Image/Region.h"
#include "Platform/Image/RleLineSlots.h"
#include "Platform/Image/Transformers.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>

namespace Image {
namespace {

using Korv::CRect;
using testing::ElementsAre;

// The number of lines gives the height, so an empty list makes an impossible size. SetLine checks
// the strokes against the width.
Korv::CPtr<IImage> imageOf(int width, const std::vector<CRleLineBuffer>& lines)
{
    const auto image = CreateImage(TColorType::BlackWhite, {width, static_cast<int>(lines.size()), 300, 300});
    CRleImageWriter writer(*image);
    for (int y = 0; y < writer.Height(); ++y)
        writer.SetLine(y, lines[y]);
    return image;
}

std::vector<CRleStroke> strokesOf(const IImage& image, int y)
{
    const CRleLine line = CRleImageReader(image).Line(y);
    // The end of a line may be read: the terminator stands there. Code that walks a line up to the
    // terminator depends on it.
    EXPECT_EQ(*line.end(), RleTerminator);
    // The strokes are copied, so the result stays valid when the image is written to or released.
    return {line.begin(), line.end()};
}

TEST(ImageServices, EveryNameThatTheModuleUsesIsRegistered)
{
    // The names are looked up at run time, so a missing registration would not show at build time.
    // The loop goes on after a failure and reports each missing name.
    for (const char* name : {"Image.AlgorithmClass", "Image.Analysis.FaceDetector", "Image.Analysis.FaceDetectorParams",
             "Image.ColorityConversionParams", "Image.CompoundCoordinatesConverter",
             "Image.CoordinatesConvertersCreator", "Image.CutParams", "Image.CutRectParams",
             "Image.GarbageRemovalParams", "Image.GrayMorphologyParams", "Image.ImageSerializationTools",
             "Image.ImageServices", "Image.ImageTransformationServices", "Image.InversionParams", "Image.MirrorParams",
             "Image.PaintRegions", "Image.PaintingParams", "Image.PdfReader", "Image.RLEImageData", "Image.Region",
             "Image.RootMetadata", "Image.RotationParams", "Image.ScaleDownTwiceParams", "Image.StretchParams"})
        EXPECT_NE(Korv::CreateObject(name), nullptr) << name;
    // These must also be transformers, which the typed request checks.
    for (const char* name : {"Image.BWImageTransposingTransformer", "Image.ColorityConversionToGrayTransformer",
             "Image.ColorityConversionToRGBTransformer", "Image.ColorityConversionToRLETransformer",
             "Image.CutRectTransformer", "Image.CutTransformer", "Image.FastBinarizer",
             "Image.GarbageRemovalTransformer", "Image.GrayMorphologyTransformer", "Image.InversionTransformer",
             "Image.MirrorTransformer", "Image.PaintingTransformer", "Image.RotationalImageTransformer",
             "Image.ScaleDownTwiceTransformer", "Image.StretchTransformer", "Image.StretchTwiceTransformer",
             "Image.TranspositionImageTransformer"})
        EXPECT_NE(Korv::CreateObject<IImageTransformer>(name), nullptr) << name;
}

TEST(Image, RefusesImpossibleSizes)
{
    for (const Korv::CSize size : {Korv::CSize{0, 5}, {5, -1}, {MaxImageSide + 1, 1}, {1, MaxImageSide + 1}})
        EXPECT_THROW(CreateImage(TColorType::Gray, {size.Width, size.Height, 300, 300}), Korv::CCheckException);
    // The largest side is itself allowed, and a resolution of zero is no obstacle. A black line of
    // that length is one stroke.
    EXPECT_THAT(strokesOf(*CreateImage(TColorType::BlackWhite, {MaxImageSide, 1, 0, 0}, BlackColor), 0),
        ElementsAre(CRleStroke(0, MaxImageSide)));
}

TEST(Image, WriterHoldsSeveralLinesAndRefusesBadOnes)
{
    const auto image = imageOf(20, {{{1, 3}, {5, 9}}, {}, {}});
    CRleImageWriter writer(*image);
    // Three lines are open at once, so the pointer to an earlier line must survive the opening of
    // later ones. The lines are also finished in another order than they were opened.
    CRleStroke* const inPlace = writer.OpenLineInPlace(0);
    CRleStroke* const second = writer.OpenLine(1);
    CRleStroke* const third = writer.OpenLine(2, 2);
    second[1] = third[1] = RleTerminator;
    second[0] = {0, 20};
    // The end that is passed lies behind the terminator: one stroke and the terminator make two.
    CommitRleLine(writer, 1, second + 2);
    writer.SetLineEnd(2, third + 2);
    // The end of the line may be set before its strokes are written, as long as they are there
    // when the line is released.
    third[0] = {4, 6};
    writer.ReleaseLine(2);
    // Moves the second stroke and the terminator one place forward, which drops {1, 3} and leaves
    // {5, 9}.
    std::copy_n(inPlace + 1, 2, inPlace);
    writer.ReleaseLine(0);

    // In a width of 20: past the right edge, empty, overlapping, and before the left edge. A
    // refused line must leave the old one in place, which the next check confirms.
    for (const CRleLineBuffer& bad : {CRleLineBuffer{{5, 21}}, {{3, 3}}, {{4, 8}, {7, 9}}, {{-1, 2}}})
        EXPECT_THROW(writer.SetLine(0, bad), Korv::CInternalError);
    EXPECT_THAT(strokesOf(*image, 0), ElementsAre(CRleStroke(5, 9)));
    EXPECT_THAT(strokesOf(*image, 1), ElementsAre(CRleStroke(0, 20)));
    EXPECT_THAT(strokesOf(*image, 2), ElementsAre(CRleStroke(4, 6)));
}

TEST(Image, StrokesAreValidOnlyInOrderAndInsideTheWidth)
{
    using CStrokes = std::vector<CRleStroke>;
    struct CFault {
        const char* Name;
        // Damages the stroke at index i of a line that was valid before.
        void (*Apply)(CStrokes& line, size_t i);
    };
    const CFault faults[] = {
        {"empty",
            [](CStrokes& line, size_t i) {
                line[i] = {line[i].Start, line[i].Start};
            }},
        {"reversed",
            [](CStrokes& line, size_t i) {
                line[i] = {line[i].End, line[i].Start};
            }},
        {"over the previous or before the line",
            [](CStrokes& line, size_t i) {
                // The strokes before it end at 4 * i - 1 from the left, so a start one pixel less
                // overlaps by one pixel. The first stroke has no predecessor and starts at -1
                // instead.
                line[i] = {i == 0 ? -1 : line[i - 1].End - 1, line[i].End};
            }},
        {"over the next",
            [](CStrokes& line, size_t i) {
                // A stroke from 1 to 3 now ends at 6, past the next start at 5. The last stroke
                // has no successor but ends 2 pixels beyond the width.
                line[i] = {line[i].Start, line[i].End + 3};
            }},
        {"negative",
            [](CStrokes& line, size_t i) {
                line[i] = {-line[i].End, line[i].End};
            }},
        {"beyond every width",
            [](CStrokes& line, size_t i) {
                line[i] = {line[i].Start, 40000};
            }},
    };
    // The strokes are checked several at a time and the rest one by one, so every count up to a few groups is tried,
    // with a fault put at every place in turn, near the left edge and against the largest width.
    for (int count = 0; count <= 13; ++count) {
        for (const int left : {0, MaxImageSide - 4 * count}) {
            SCOPED_TRACE(testing::Message() << count << " strokes from " << left);
            // With the second value of left, the width is exactly MaxImageSide.
            const int width = left + 4 * count;
            CStrokes valid;
            // Each stroke takes the middle two of four pixels, for instance 1 to 3 and 5 to 7, so
            // gaps of two pixels lie between them and one pixel stays free at either edge.
            for (int i = 0; i < count; ++i)
                valid.emplace_back(left + 4 * i + 1, left + 4 * i + 3);
            // Holds for no strokes too, even in a width of 0.
            EXPECT_TRUE(AreValidStrokes(valid, width));
            for (const CFault& fault : faults) {
                for (size_t i = 0; i < valid.size(); ++i) {
                    CStrokes strokes = valid;
                    fault.Apply(strokes, i);
                    EXPECT_FALSE(AreValidStrokes(strokes, width)) << fault.Name << " at " << i;
                }
            }
            // The steps below use the last stroke, which an empty line does not have.
            if (count == 0)
                continue;
            // Strokes that touch are in order; the last may end at the width but not beyond it.
            CStrokes touching = valid;
            for (size_t i = 0; i + 1 < touching.size(); ++i)
                touching[i] = CRleStroke(touching[i].Start, touching[i + 1].Start);
            touching.back() = CRleStroke(touching.back().Start, width);
            EXPECT_TRUE(AreValidStrokes(touching, width));
            EXPECT_FALSE(AreValidStrokes(touching, width - 1));
        }
    }
}

// Whether each pixel of a black-and-white image is black, row after row.
std::vector<std::vector<bool>> pixelsOf(const IImage& image)
{
    // Indexed by row and then column, as the comparison of transposed pages relies on.
    std::vector<std::vector<bool>> pixels(image.GetHeight(), std::vector<bool>(image.GetWidth()));
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (const CRleStroke stroke : CRleImageReader(image).Line(y))
            std::fill(pixels[y].begin() + stroke.Start, pixels[y].begin() + stroke.End, true);
    }
    return pixels;
}

// Runs that reach the last row or column, and pages of one row, one column, all white or all black. The large pages go
// in several bands of columns, whose runs cross from one band into the next: noise, and a black page, which has one
// stroke a line but a run in every column.
TEST(Image, TransposingTurnsEveryRowIntoAColumn)
{
    struct CCase {
        int Width;
        int Height;
        // Of the pixels in a hundred that are black.
        int Density;
    };
    const auto transposer = Korv::CreateObject<IImageTransformer>(BWImageTransposingTransformer);
    // The generator repeats its sequence on each run, so a failing page can be produced again with
    // the same standard library; the distribution may differ between libraries.
    std::mt19937 random(7);
    for (const auto [width, height, density] : {CCase{1, 1, 100}, CCase{1, 9, 50}, CCase{9, 1, 50}, CCase{37, 23, 0},
             CCase{37, 23, 30}, CCase{23, 37, 70}, CCase{64, 64, 100}, CCase{1500, 800, 50}, CCase{1300, 900, 100}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height << ", " << density << " %");
        std::vector<CRleLineBuffer> lines(height);
        for (CRleLineBuffer& line : lines) {
            for (int x = 0; x < width; ++x) {
                // The draws run from 0 to 99, so a density of 0 makes no pixel black and 100 makes
                // all of them black.
                if (std::uniform_int_distribution(0, 99)(random) < density)
                    line.Add(x, x + 1);
            }
        }
        const auto source = imageOf(width, lines);
        const auto transposed = transposer->Transform(*source, nullptr, nullptr);
        // Width and height have to be right before the pixels are compared, because the loop below
        // indexes the result by the sizes of the source.
        ASSERT_EQ(transposed->GetWidth(), height);
        ASSERT_EQ(transposed->GetHeight(), width);
        const auto before = pixelsOf(*source);
        const auto after = pixelsOf(*transposed);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(after[x][y], before[y][x]) << "at " << x << ", " << y;
        }
    }
}

TEST(Image, WritingAnImageLeavesItsCopiesAlone)
{
    const auto gray = CreateImage(TColorType::Gray, {2, 1, 300, 300});
    // The writer is opened before the copy is made, so the image must part from its copy at the
    // write and not only when a writer is opened.
    CGrayImageWriter writer(*gray);
    const auto copy = gray->Clone();
    writer.Line(0)[1] = 9;
    EXPECT_THAT(CGrayImageReader(*gray).Line(0), ElementsAre(0, 9));
    EXPECT_THAT(CGrayImageReader(*copy).Line(0), ElementsAre(0, 0));
}

TEST(Image, RunLengthCopiesShareTheirStrokesWithoutSeeingEachOthersWrites)
{
    // The first line of the source grows until it has left most of its room behind, which makes the next copy compact.
    const auto source = imageOf(40, {{{1, 3}, {5, 9}}, {{0, 4}}});
    const auto shared = source->Clone();
    CRleImageWriter writer(*source);
    writer.SetLine(0, CRleLineBuffer{{2, 4}});
    for (int count = 3; count <= 13; ++count) {
        CRleLineBuffer line;
        for (int i = 0; i < count; ++i)
            line.Add(3 * i, 3 * i + 1);
        writer.SetLine(1, line);
    }
    const auto compact = source->Clone();
    // From here on the source and the first copy are both written, each while other images exist
    // that were copied from the same strokes.
    writer.SetLine(1, CRleLineBuffer{{7, 8}});
    CRleImageWriter(*shared).SetLine(1, CRleLineBuffer{{30, 40}});

    EXPECT_THAT(strokesOf(*source, 0), ElementsAre(CRleStroke(2, 4)));
    EXPECT_THAT(strokesOf(*source, 1), ElementsAre(CRleStroke(7, 8)));
    EXPECT_THAT(strokesOf(*shared, 0), ElementsAre(CRleStroke(1, 3), CRleStroke(5, 9)));
    EXPECT_THAT(strokesOf(*shared, 1), ElementsAre(CRleStroke(30, 40)));
    EXPECT_THAT(strokesOf(*compact, 0), ElementsAre(CRleStroke(2, 4)));
    // The write of a single stroke to the source after the copy must not reach it: the copy still
    // has the 13 strokes it was made with.
    EXPECT_EQ(CRleImageReader(*compact).Line(1).StrokeCount(), 13);
}

TEST(Image, ACopyOfARewrittenCopyKeepsNoneOfTheStrokesItNoLongerShows)
{
    // Compares the addresses of strokes, not their values, to tell whether two images share
    // storage.
    const auto firstOf = [](const IImage& image) { return CRleImageReader(image).Line(0).begin(); };
    constexpr int Height = 40;
    const auto source = imageOf(40, std::vector<CRleLineBuffer>(Height, CRleLineBuffer{{1, 3}}));
    const auto copy = source->Clone();
    // Cloning by itself copies no strokes.
    EXPECT_EQ(firstOf(*copy), firstOf(*source));

    // Once the copy has rewritten its lines, the strokes of the source are dead weight to it, and a copy of the copy
    // must not take them on.
    CRleImageWriter writer(*copy);
    for (int y = 0; y < Height; ++y)
        writer.SetLine(y, CRleLineBuffer{{5, 6}});
    const auto second = copy->Clone();
    // The second copy has storage of its own, since sharing would keep the unused strokes of the
    // source alive. The strokes themselves must still match.
    EXPECT_NE(firstOf(*second), firstOf(*copy));
    for (int y = 0; y < Height; ++y)
        EXPECT_THAT(strokesOf(*second, y), ElementsAre(CRleStroke(5, 6)));
}

TEST(ImageServices, CopiesOneImageIntoAnotherAndFindsAreas)
{
    const auto page = imageOf(12, {{{0, 12}}, {{0, 12}}, {{11, 12}}});
    // The offset puts the source at columns 4 to 10 and one row up, so its first row falls off the
    // page. Its second row replaces those columns of page row 0 and leaves 0 to 5 and 10 to 12
    // black; its third row lands on page row 1. White pixels overwrite black ones.
    Korv::CreateObject<IImageServices>("Image.ImageServices")
        ->CopyImageInto(*imageOf(6, {{}, {{0, 1}}, {{3, 4}}}), *page, {4, -1});
    EXPECT_THAT(strokesOf(*page, 0), ElementsAre(CRleStroke(0, 5), CRleStroke(10, 12)));
    EXPECT_THAT(strokesOf(*page, 1), ElementsAre(CRleStroke(0, 4), CRleStroke(7, 8), CRleStroke(10, 12)));

    // Pixels that touch only at a corner belong together: (3, 0), (2, 1), (1, 2) and (0, 1) form
    // one area. The pixel at (0, 1) joins it only through the row below, so areas must be merged
    // after they were begun. The pixels at (6, 0) and (8, 2) stand alone.
    const auto areas = Korv::CreateObject<IImageTransformationServices>("Image.ImageTransformationServices")
                           ->FindConnectedAreas(*imageOf(9, {{{3, 4}, {6, 7}}, {{0, 1}, {2, 3}}, {{1, 2}, {8, 9}}}));
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0]->GetBoundingRect(), CRect(0, 0, 4, 3));
    EXPECT_EQ(areas[1]->GetBoundingRect(), CRect(6, 0, 7, 1));
}

TEST(ImageServices, StoresEveryColourTypeAndRefusesDamage)
{
    const auto tools = Korv::CreateObject<IImageSerializationTools>("Image.ImageSerializationTools");
    const auto store = [&](const IImage& image) {
        auto archive = Korv::CArchive::ForStoring("page");
        tools->SaveImage(archive, image);
        return archive.Bytes();
    };
    const auto load = [&](std::vector<uint8_t> bytes) {
        auto archive = Korv::CArchive::ForLoading("page", std::move(bytes));
        return tools->LoadImage(archive);
    };
    const auto metadata = Korv::CreateObject<IMetadata>("Image.RootMetadata");
    metadata->Set(IsPhotoKey, 1);
    // One image for each colour type, with equal, unequal and zero resolutions, which must all
    // come back unchanged.
    for (const auto& image :
        {imageOf(9, {{{1, 2}, {4, 9}}, {}}), CreateImage(TColorType::Gray, {3, 2, 200, 100}, {.Gray = 7}),
            CreateImage(TColorType::Color, {3, 2, 0, 0}, {.Blue = 1, .Green = 2})}) {
        image->SetMetadata(metadata);
        const std::vector<uint8_t> bytes = store(*image);
        const auto loaded = load(bytes);
        EXPECT_EQ(loaded->GetInfo(), image->GetInfo());
        EXPECT_EQ(loaded->GetMetadata()->Find(IsPhotoKey), 1);
        // Storing the loaded image again gives the same bytes, so anything that the archive holds
        // has survived the loading.
        EXPECT_EQ(store(*loaded), bytes);

        for (size_t i = 0; i < bytes.size(); ++i) {
            // The archive is cut to i bytes, from none at all to one less than the whole.
            EXPECT_THROW(load({bytes.begin(), bytes.begin() + i}), Korv::CCheckException);
            std::vector<uint8_t> damaged = bytes;
            // Turns over all bits of one byte. Some damage, such as another gray value, still
            // makes a valid image, so loading may succeed; if it fails, it must report a bad
            // archive. An exception of another type would leave the loop and fail the test.
            damaged[i] ^= 0xFF;
            try {
                load(damaged);
            } catch (const Korv::CCheckException& error) {
                EXPECT_TRUE(error.Is(Korv::ERR_BAD_ARCHIVE)) << error.what();
            }
        }
    }
}

TEST(ImageServices, LineSlotsStartAtZeroAndKeepTheirValues)
{
    const auto slots = Korv::CreateObject<IRLEImageData>("Image.RLEImageData");
    slots->Reserve(5);
    // Writes to a third slot and then keeps only two. The next line must nevertheless start with
    // zeros, so the 7 that was left behind may not show in it.
    slots->StartLine(3)[2] = 7;
    slots->FinishLine(2);
    slots->StartLine(2);
    slots->FinishLine(2);
    // A finished line can still be changed without disturbing its neighbour.
    slots->GetWritableLine(0)[1] = 5;
    EXPECT_THAT(slots->GetLine(0), ElementsAre(0, 5));
    EXPECT_THAT(slots->GetLine(1), ElementsAre(0, 0));
}

TEST(ImageServices, TellsReadingErrorsApart)
{
    const auto reader = Korv::CreateObject<IPDFReader>("Image.PdfReader");
    // The kind travels in the reader's own exception; an error of another type, like the bad
    // archive below, yields 0.
    EXPECT_EQ(reader->GetErrorKind(CPdfReadingException(FatalPdfErrorKind, "no password")), FatalPdfErrorKind);
    EXPECT_EQ(reader->GetErrorKind(Korv::CCheckException(Korv::ERR_BAD_ARCHIVE)), 0);
}

TEST(ImagePreprocessor, MakesAGrayPageOfFiftyDotsPerInch)
{
    const auto chain = Korv::CreateObject<ICompoundCoordinatesConverter>("Image.CompoundCoordinatesConverter");
    const auto small = Korv::CreateObject<Pagora::IImagePreprocessor>(Pagora::PgNetImagePreprocessorName)
                           ->Preprocess(*imageOf(15, {{{0, 7}}, {{0, 7}}}), *chain);
    // 15 x 2 pixels at 300 dpi would be 2.5 x 0.33 at 50 dpi, so the width is rounded to 3 and the
    // height is raised to 1.
    EXPECT_EQ(small->GetInfo(), (CImageInfo{3, 1, 50, 50}));
    // Each result pixel averages 5 columns. The black runs from 0 to 7, so it fills the first,
    // covers 2 of 5 in the second, 0.4 * 255 = 102, and misses the third.
    EXPECT_THAT(CGrayImageReader(*small).Line(0), ElementsAre(255, 102, 0));
    // The chain holds the scale between the real sizes, 5 and 2, not the nominal 6, so the result
    // maps back onto the page exactly.
    EXPECT_EQ(chain->ToSource(GetImageRect(*small)), CRect(0, 0, 15, 2));
}

// At 50 dpi these would be 48185 x 12 and 20 x 81915 pixels: they are enlarged as far as an image can be long.
TEST(ImagePreprocessor, LongPageOfLowResolutionIsEnlargedAsFarAsAnImageCanBe)
{
    struct CCase {
        CImageInfo Page;
        Korv::CSize Expected;
    };
    // The long side has no room left to grow, so the size stays as it is, yet the result is
    // labelled 50 dpi. The underscore is there because long is a keyword.
    for (const CCase& long_ : {CCase{{32766, 8, 34, 34}, {32766, 8}}, CCase{{8, 32766, 20, 20}, {8, 32766}}}) {
        const auto chain = Korv::CreateObject<ICompoundCoordinatesConverter>("Image.CompoundCoordinatesConverter");
        const auto page = CreateImage(TColorType::Gray, long_.Page);
        const auto lowRes = Korv::CreateObject<Pagora::IImagePreprocessor>(Pagora::PgNetImagePreprocessorName)
                                ->Preprocess(*page, *chain);
        EXPECT_EQ(lowRes->GetInfo(), (CImageInfo{long_.Expected.Width, long_.Expected.Height, 50, 50}));
        EXPECT_EQ(chain->ToSource(GetImageRect(*lowRes)), GetImageRect(*page));
    }
}

TEST(ImageServices, StretchesToGrayLineByLineAsFromTheWholeGrayImage)
{
    // Random colour, its gray, and that split at the middle gray: short runs, lone pixels and edges everywhere.
    std::mt19937 random(7);
    const Korv::CPtr<IImage> colour = CreateImage(TColorType::Color, {331, 257, 300, 257});
    // Fills the bytes of the three channels independently, so neighbouring pixels have nothing in
    // common.
    for (int y = 0; y < colour->GetHeight(); ++y)
        std::ranges::generate(colour->GetBytePixels().WritableLine(y), [&] { return static_cast<uint8_t>(random()); });
    const Korv::CPtr<const IImage> gray = ToGray(*colour);
    const Korv::CPtr<const IImage> blackWhite = ToBlackWhite(*gray, 127);
    // Reductions by whole and by fractional factors, one that keeps an axis, and an enlargement.
    const std::vector<CImageInfo> targets{{110, 257, 100, 257}, {110, 100, 100, 100}, {47, 13, 43, 13}, {1, 1, 1, 1},
        {331, 61, 300, 61}, {400, 300, 362, 300}};
    // Runs the bands last to first in the calling thread. A band that relied on the one above it
    // being finished would give another result.
    const CRowBandsRunner inBands = [](int bandCount, const std::function<void(int)>& work) {
        for (int band = bandCount; band-- > 0;)
            work(band);
    };
    for (const Korv::CPtr<const IImage>& image : {Korv::CPtr<const IImage>(colour), gray, blackWhite}) {
        for (const CImageInfo& target : targets) {
            SCOPED_TRACE(testing::Message()
                << static_cast<int>(image->GetColorType()) << ": " << target.Width << "x" << target.Height);
            // The reference takes two steps, the whole gray image first and then the stretch; the
            // function under test takes the source directly and must agree in each byte.
            const Korv::CPtr<const IImage> expected = StretchByAveraging(*ToGray(*image), target);
            // An empty runner stands for a call without bands, and the result must be the same
            // with and without them.
            for (const CRowBandsRunner& rowBands : {CRowBandsRunner{}, inBands}) {
                const Korv::CPtr<const IImage> reduced = StretchToGrayByAveraging(*image, target, rowBands);
                ASSERT_EQ(reduced->GetColorType(), TColorType::Gray);
                ASSERT_EQ(reduced->GetInfo(), target);
                for (int y = 0; y < target.Height; ++y)
                    ASSERT_TRUE(std::ranges::equal(reduced->GetBytePixels().Line(y), expected->GetBytePixels().Line(y)))
                        << "line " << y;
            }
        }
    }
}

TEST(FaceDetector, FindsNothingOnBlankOrPrintedPages)
{
    std::vector<CRleLineBuffer> lines(300);
    // Imitates print: 18 rows of strokes in each 30, shifted from one text line to the next.
    // Strokes are at most 6 wide and starts at least 7 apart, so they stay in order, and the last
    // ends by 395 in a width of 400.
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; y % 30 < 18 && x < 390; x += 7 + (x + y / 30) % 9)
            lines[y].Add(x, x + (y % 6 == 0 ? 6 : 3));
    }
    const auto detector = Korv::CreateObject<IFaceDetector>("Image.Analysis.FaceDetector");
    const auto params = Korv::CreateObject<IFaceDetectorParams>("Image.Analysis.FaceDetectorParams");
    // The page of a single pixel checks that an image smaller than any face is searched without an
    // error.
    for (const auto& page :
        {imageOf(400, lines), CreateImage(TColorType::Color, {200, 200, 300, 300}), imageOf(1, {{}})})
        EXPECT_TRUE(detector->Detect(*page, *params).empty());
}

// A schematic face, `height` pixels from crown to chin, centred on the point, in the brightness of each pixel.
void drawFace(const std::function<void(int x, int y, uint8_t brightness)>& paint, Korv::CPoint centre, int height)
{
    struct CEllipse {
        double X, Y, RadiusX, RadiusY;
        uint8_t Brightness;
    };
    // In tenths of the height, from the centre; later ones cover earlier ones.
    constexpr CEllipse parts[] = {{0, -2.2, 4.6, 4.2, 40}, {0, 0, 4, 5, 190}, {-4.2, 0, 0.6, 1.2, 170},
        {4.2, 0, 0.6, 1.2, 170}, {-1.6, -1.8, 1.2, 0.3, 60}, {1.6, -1.8, 1.2, 0.3, 60}, {-1.6, -0.9, 0.9, 0.45, 250},
        {1.6, -0.9, 0.9, 0.45, 250}, {-1.6, -0.9, 0.4, 0.4, 30}, {1.6, -0.9, 0.4, 0.4, 30}, {0, 0.6, 0.7, 0.35, 120},
        {0, 2.2, 1.6, 0.4, 90}};
    const double unit = height / 10.0;
    for (const CEllipse& part : parts) {
        const double x0 = centre.X + part.X * unit;
        const double y0 = centre.Y + part.Y * unit;
        // The loops cover the box around the ellipse, widened by rounding, and the test inside
        // picks the pixels that belong to it.
        for (int y = static_cast<int>(y0 - part.RadiusY * unit); y <= y0 + part.RadiusY * unit; ++y) {
            for (int x = static_cast<int>(x0 - part.RadiusX * unit); x <= x0 + part.RadiusX * unit; ++x) {
                const double dx = (x - x0) / (part.RadiusX * unit);
                const double dy = (y - y0) / (part.RadiusY * unit);
                if (dx * dx + dy * dy <= 1)
                    paint(x, y, part.Brightness);
            }
        }
    }
}

// A light page with one face on it.
Korv::CPtr<IImage> pageWithFace(TColorType colorType, int resolution, Korv::CPoint centre, int faceHeight)
{
    constexpr uint8_t PaperBrightness = 235;
    // Four face heights wide and five high, which is ample room for the centres used below, 1.5
    // heights from the left and 2 from the top.
    const int side = 4 * faceHeight;
    const auto page = CreateImage(colorType, {side, side + faceHeight, resolution, resolution});
    const auto paintWith = [&](auto& writer) {
        const auto paint = [&](int x, int y, uint8_t brightness) {
            // Gray images store darkness, so brightness is subtracted from the value of black.
            // Colour images store brightness, and three equal channels make a neutral gray.
            if (colorType == TColorType::Gray)
                writer.Line(y)[x] = BlackColor.Gray - brightness;
            else
                std::fill_n(&writer.Line(y)[3 * x], 3, brightness);
        };
        // The paper goes first because the face is painted over it.
        for (int y = 0; y < writer.Height(); ++y) {
            for (int x = 0; x < writer.Width(); ++x)
                paint(x, y, PaperBrightness);
        }
        drawFace(paint, centre, faceHeight);
    };
    if (colorType == TColorType::Gray) {
        CGrayImageWriter writer(*page);
        paintWith(writer);
    } else {
        CRgbImageWriter writer(*page);
        paintWith(writer);
    }
    return page;
}

TEST(FaceDetector, FindsFacesOfDocumentSizeInPixelsOfTheImage)
{
    struct CCase {
        TColorType ColorType;
        int Resolution;
        int FaceHeight;
        bool IsFound;
    };
    // The reduced copy has 150 pixels of face: found; 50: too small, although the image itself would show it.
    const CCase cases[] = {{TColorType::Gray, 300, 450, true}, {TColorType::Color, 300, 450, true},
        {TColorType::Gray, 600, 900, true}, {TColorType::Gray, 100, 150, true}, {TColorType::Gray, 0, 150, true},
        {TColorType::Gray, 300, 150, false}};
    const auto detector = Korv::CreateObject<IFaceDetector>("Image.Analysis.FaceDetector");
    const auto params = Korv::CreateObject<IFaceDetectorParams>("Image.Analysis.FaceDetectorParams");
    for (const CCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Resolution << " dpi, face of " << test.FaceHeight);
        const Korv::CPoint centre{test.FaceHeight * 3 / 2, test.FaceHeight * 2};
        const std::vector<CRect> faces =
            detector->Detect(*pageWithFace(test.ColorType, test.Resolution, centre, test.FaceHeight), *params);
        // Stops here if the count is wrong, because the first face is read below.
        ASSERT_EQ(faces.size(), test.IsFound ? 1U : 0U);
        if (!test.IsFound)
            continue;
        const CRect& face = faces.front();
        // The rectangle must be in pixels of the full image, not of the reduced copy. For a height
        // of 450 the centre may be off by 45 pixels, and the width must lie between 225 and 450.
        EXPECT_NEAR(face.Left + face.Width() / 2, centre.X, test.FaceHeight / 10);
        EXPECT_NEAR(face.Top + face.Height() / 2, centre.Y, test.FaceHeight / 10);
        EXPECT_GT(face.Width(), test.FaceHeight / 2);
        EXPECT_LT(face.Width(), test.FaceHeight);
    }
}

TEST(FaceDetector, FindsTheSameOnAGrayOrBlackAndWhiteImageAsOnItsColourForm)
{
    // The page step hands the detector the page's own image rather than a colour copy, which costs three times a gray
    // page; the detector searches in gray, and the gray of the colour form must be the image itself.
    const auto gray = pageWithFace(TColorType::Gray, 100, {225, 300}, 150);
    const auto toColor = Korv::CreateObject<IImageTransformer>("Image.ColorityConversionToRGBTransformer");
    const auto binarizer = Korv::CreateObject<IImageTransformer>("Image.FastBinarizer");
    const auto detector = Korv::CreateObject<IFaceDetector>("Image.Analysis.FaceDetector");
    const auto params = Korv::CreateObject<IFaceDetectorParams>("Image.Analysis.FaceDetectorParams");
    // The second image is the gray page reduced to black and white, so both have the same size and
    // the same face.
    for (const auto& image : {gray, binarizer->Transform(*gray, nullptr, nullptr)}) {
        SCOPED_TRACE(image->GetColorType() == TColorType::Gray ? "gray" : "black and white");
        const std::vector<CRect> faces = detector->Detect(*image, *params);
        // Only agreement between the two forms is required, whatever was found.
        EXPECT_EQ(detector->Detect(*toColor->Transform(*image, nullptr, nullptr), *params), faces);
        // On the gray page the face must be found as well, otherwise two empty lists would pass as
        // agreement. For black and white no count is demanded.
        if (image->GetColorType() == TColorType::Gray) {
            EXPECT_EQ(faces.size(), 1U);
        }
    }
}

} // namespace
} // namespace Image
