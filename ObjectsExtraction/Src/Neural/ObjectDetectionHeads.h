// What the seven detection heads leave behind for a page, and the ways to read it.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/Region.h"
#include "Platform/Image/Transformers.h"
#include "Platform/Korv/BitSet.h"
#include "Toolset/Dnn/DnnTensor.h"

#include <array>
#include <string_view>

namespace Pagora {

enum class TObjectDetectionHeadType {
    MultiClassObjects,
    ObjectProperties,
    IndependentObjects,
    Links,
    TextLines,
    Separators,
    Barcodes
};

inline constexpr int HeadTypeCount = 7;
using CHeadTypeSet = Korv::CBitSet<HeadTypeCount, TObjectDetectionHeadType>;
inline constexpr CHeadTypeSet AllHeadTypes = CHeadTypeSet::Full();

// The channels of the MultiClassObjects head, which add up to 1.
namespace MultiClassChannel {
enum : int { Background, PrintedText, Handwriting, Checkmark };
}

// The channels of the ObjectProperties head. The direction of the text is raw, the others are probabilities.
namespace PropertiesChannel {
enum : int { SquareCheckmark, DirectionX, DirectionY, InvertedText };
}

// The channels of the IndependentObjects head. Where the second is high, text needs more confidence.
namespace IndependentChannel {
enum : int { Signature, Interference };
}

// The channels of the Links head, and the first ones of the TextLines head, link a cell to these neighbours.
inline constexpr int LinkDirectionCount = 8;
inline constexpr std::array<Korv::CPoint, LinkDirectionCount> LinkDirectionOffsets{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
inline constexpr int TextLineScoreChannel = LinkDirectionCount;

constexpr int GetOppositeLinkDirection(int direction)
{
    Korv::Assert(0 <= direction && direction < LinkDirectionCount);
    return LinkDirectionCount - 1 - direction;
}

// How the values of overlapping patches become one.
enum class TBlobsMergeMode { LinearCombination, Maximum };

struct CHeadDescription {
    int ChannelCount;
    // The output's size and resolution are the backbone input's times 2 to this power.
    int ScaleExponent;
    TBlobsMergeMode MergeMode;
    std::string_view Name;
};

// By head type.
inline constexpr std::array<CHeadDescription, HeadTypeCount> HeadDescriptions{{
    {4, -1, TBlobsMergeMode::LinearCombination, "MultiClassObjectsHead"},
    {4, -2, TBlobsMergeMode::LinearCombination, "ObjectPropertiesHead"},
    {2, -2, TBlobsMergeMode::Maximum, "IndependentObjectsHead"},
    {8, -2, TBlobsMergeMode::LinearCombination, "LinksHead"},
    {9, -2, TBlobsMergeMode::LinearCombination, "TextLinesHead"},
    {1, -2, TBlobsMergeMode::Maximum, "SeparatorsHead"},
    {8, -2, TBlobsMergeMode::LinearCombination, "BarcodesHead"},
}};

// The type's place in an array of all heads. An unknown type is an internal error.
constexpr int GetHeadIndex(TObjectDetectionHeadType type)
{
    const int index = static_cast<int>(type);
    Korv::Assert(0 <= index && index < HeadTypeCount);
    return index;
}

constexpr const CHeadDescription& GetHeadDescription(TObjectDetectionHeadType type)
{
    return HeadDescriptions[GetHeadIndex(type)];
}

// One head over the whole page.
struct CHeadOutput {
    CDnnTensor Tensor;
    // Of the output's pixels, in dots per inch.
    Korv::rational Resolution = -1;
    // From pixels of the page image to those of the output.
    Korv::CPtr<Image::ICoordinatesConverter> Converter;
    // The pixels that some patch covered. Values outside it mean nothing.
    Korv::CPtr<Image::IRegion> Region;

    bool IsInsideRegion(int row, int column) const;
};

// Shares nothing with the source. Its converter and region are made on the current memory manager.
CHeadOutput CopyHeadOutput(const CHeadOutput& source);
// The target must be empty, and stays so when the source is.
void CopyHeadOutputOwner(const std::unique_ptr<CHeadOutput>& source, std::unique_ptr<CHeadOutput>& target);

inline CVolumeView<const float> CreateVolumeView(const CHeadOutput& output)
{
    return output.Tensor.View();
}

// The channel times 255 as a gray image at the output's resolution; 0 outside the region. The rows may be made in
// bands on other threads, with the same pixels.
Korv::CPtr<Image::IImage> CreateHeadChannelImage(
    const CHeadOutput& output, int channel, const Image::CRowBandsRunner& rowBands = {});

class CObjectDetectionHeadsResults {
public:
    // Empty when the head has not been computed.
    std::unique_ptr<CHeadOutput>& GetSlot(TObjectDetectionHeadType type) { return slots[GetHeadIndex(type)]; }
    // Null when the head has not been computed.
    const CHeadOutput* Find(TObjectDetectionHeadType type) const { return slots[GetHeadIndex(type)].get(); }
    // A missing head is an internal error.
    const CHeadOutput& Get(TObjectDetectionHeadType type) const { return Korv::NotNull(slots[GetHeadIndex(type)]); }

    CHeadTypeSet GetMissingHeadsMask() const;
    bool HasAllHeads() const { return GetMissingHeadsMask().IsEmpty(); }

    // All slots of the target must be empty.
    void CopyTo(CObjectDetectionHeadsResults& target) const;

private:
    std::array<std::unique_ptr<CHeadOutput>, HeadTypeCount> slots;
};

// In place of a rectangle: no limit.
inline constexpr Korv::CRect WholeHeadOutput{-1, -1, -1, -1};

// Calls visit(row, column) for the region's pixels in the rectangle, in raster order. The rectangle must lie inside
// the output.
template<class Visit>
void ForEachPositionInRegion(const CHeadOutput& output, Visit visit, const Korv::CRect& rect = WholeHeadOutput)
{
    const Korv::CRect whole(output.Tensor.Size());
    const Korv::CRect& limit = rect == WholeHeadOutput ? whole : rect;
    Korv::Assert(whole.Contains(limit));
    CRleLineBuffer buffer;
    for (int row = limit.Top; row < limit.Bottom; ++row) {
        for (const CRleStroke run : output.Region->GetRleLine(row, buffer).Crossing(limit.Left, limit.Right)) {
            const int end = std::min<int>(run.End, limit.Right);
            for (int column = std::max<int>(run.Start, limit.Left); column < end; ++column)
                visit(row, column);
        }
    }
}

// Calls visit(row, column, value) likewise.
template<class Visit>
void ForEachPixelInRegion(
    const CHeadOutput& output, int channel, Visit visit, const Korv::CRect& rect = WholeHeadOutput)
{
    const CPlaneView<const float> plane = CreateVolumeView(output).GetPlane(channel);
    ForEachPositionInRegion(
        output, [&](int row, int column) { visit(row, column, plane(column, row)); }, rect);
}

// Calls visit(row, column, values) likewise, with a span of the pixel's values in all channels.
template<class Visit>
void ForEachPixelVectorInRegion(const CHeadOutput& output, Visit visit, const Korv::CRect& rect = WholeHeadOutput)
{
    const CVolumeView<const float> volume = CreateVolumeView(output);
    std::vector<float> values(volume.Depth());
    ForEachPositionInRegion(
        output,
        [&](int row, int column) {
            for (int channel = 0; channel < volume.Depth(); ++channel)
                values[channel] = volume(column, row, channel);
            visit(row, column, std::span<const float>(values));
        },
        rect);
}

} // namespace Pagora
