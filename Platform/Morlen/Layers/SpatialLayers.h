// The layers that change the grid of a channel-last blob, or its layout.
#pragma once

#include "Platform/Morlen/BaseLayer.h"

namespace Morlen {

// The values of both enumerations are those of the model file.
enum class TPoolingKind { Maximum, Mean };
enum class TUpsamplingKind { Nearest, Bilinear };

struct CPoolingWindow {
    int Height = 2;
    int Width = 2;
    int StrideY = 2;
    int StrideX = 2;
};

// Pools whole windows only.
class CPoolingLayer final : public CLayer<CPoolingLayer> {
public:
    static constexpr std::string_view TypeName = "Pooling";

    explicit CPoolingLayer(TPoolingKind kind = TPoolingKind::Maximum, const CPoolingWindow& window = {}) :
        kind(kind), window(window)
    {}

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;

private:
    TPoolingKind kind;
    CPoolingWindow window;
};

// The bilinear kind interpolates between pixel centres and repeats the edge pixels.
class CUpsamplingLayer final : public CLayer<CUpsamplingLayer> {
public:
    static constexpr std::string_view TypeName = "Upsampling";

    explicit CUpsamplingLayer(TUpsamplingKind kind = TUpsamplingKind::Nearest, int factor = 2) :
        kind(kind), factor(factor)
    {}

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;

private:
    TUpsamplingKind kind;
    int factor;
};

// Packs each square block of pixels, row by row, into the channels of one pixel.
class CSpaceToDepthLayer final : public CLayer<CSpaceToDepthLayer> {
public:
    static constexpr std::string_view TypeName = "SpaceToDepth";

    explicit CSpaceToDepthLayer(int block = 2) : block(block) {}

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;

private:
    int block;
};

// The inverse of CSpaceToDepthLayer.
class CDepthToSpaceLayer final : public CLayer<CDepthToSpaceLayer> {
public:
    static constexpr std::string_view TypeName = "DepthToSpace";

    explicit CDepthToSpaceLayer(int block = 2) : block(block) {}

    void SerializeParameters(CDnnArchive& archive) override;
    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;

private:
    int block;
};

// A planar blob is one image, plane after plane: its channels are the batch width, its rows the list size and its
// columns the height.
class CFromPlanarLayer final : public CLayer<CFromPlanarLayer> {
public:
    static constexpr std::string_view TypeName = "FromPlanar";

    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;
};

class CToPlanarLayer final : public CLayer<CToPlanarLayer> {
public:
    static constexpr std::string_view TypeName = "ToPlanar";

    std::optional<CBlobDesc> GetOutputDesc(std::span<const CDnnBlobPtr> inputs) const override;
    void Run(std::span<const CDnnBlobPtr> inputs, CDnnBlob& output) override;
};

} // namespace Morlen
