#include "Image/WhiteAreas.h"

#include "Image/ConnectedAreas.h"
#include "Inc/RleLines.h"

namespace Pagora {

int CountFullWidthWhiteAreas(const Image::IImage& image, const CSRect& rect, int maxGap)
{
    const Image::CRleImageReader reader(image);
    CConnectedAreasExtractor<CExtractionRectangularAreaData> extractor;
    CRleLineBuffer white;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        FindWhiteRuns(reader.Line(y), rect.Left, rect.Right, maxGap, white);
        extractor.AddLine(white);
    }
    return static_cast<int>(std::count_if(extractor.Areas().begin(), extractor.Areas().end(),
        [&rect](const auto& area) { return area.Rect.Columns() == rect.Columns(); }));
}

} // namespace Pagora
