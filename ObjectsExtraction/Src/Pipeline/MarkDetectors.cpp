#include "ObjectsExtraction/Src/Pipeline/MarkDetectors.h"

namespace Pagora {

void DetectClassicCheckmarks(const CClassicCheckmarksInput& /*input*/, CCheckmarksList& /*checkmarks*/)
{
    Korv::GenerateInternalError();
}

void ExtractPageAnchors(const Image::IImage& /*workingImage*/, const CExtendedRleImage& /*pageRaster*/,
    const CRasterComponents& /*components*/, const CWordFragments& /*words*/, CAnchorsList& /*anchors*/)
{
    Korv::GenerateInternalError();
}

} // namespace Pagora
