// One run of a network that takes a whole page.
#pragma once

#include "Platform/Image/Image.h"

#include <string_view>

namespace Morlen {
class CDnn;
class CDnnBlob;
} // namespace Morlen

namespace Pagora {

struct CNetworkInputFormat {
    // Gray or colour.
    Image::TColorType ColorType;
    // In dots per inch.
    int Resolution;
};

// Brings the page to the network's format, pads it white and runs the calling thread's network, whose outputs it keeps
// while it lives. A network whose sources or sinks are not as expected raises ERR_DNN_ARCHITECTURE.
class CPageNetworkRun {
public:
    // The sides of the network's input are multiples of this, and so of any output's stride.
    static constexpr int SideMultiple = 32;

    // The page's geometry is given apart from its image, since a caller may know its resolution better. Along an axis
    // whose resolution is unknown the page is not scaled.
    CPageNetworkRun(std::string_view modelName, const CNetworkInputFormat& format, const Image::IImage& image,
        const Image::CImageInfo& geometry);
    CPageNetworkRun(const CPageNetworkRun&) = delete;
    CPageNetworkRun& operator=(const CPageNetworkRun&) = delete;
    ~CPageNetworkRun();

    // The page in the network's input, without the padding.
    Korv::CSize GetScaledSize() const { return scaledSize; }

    // A channel-last blob that covers the padded page.
    struct COutput {
        Morlen::CDnnBlob& Blob;
        // Input pixels to a cell's side.
        int Stride;
    };

    // Without a name, the only sink.
    COutput GetOutput(int channelCount, std::string_view sinkName = {}) const;

private:
    Morlen::CDnn& dnn;
    Korv::CSize scaledSize;
    Korv::CSize paddedSize;
};

} // namespace Pagora
