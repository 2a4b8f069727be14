// Turns cells of a detection-head grid into connected components by the link channels of a head output: two
// neighbouring cells belong together only when the network links them from both sides.
#pragma once

#include "ObjectsExtraction/Src/Neural/GridMapping.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "ObjectsExtraction/Src/Neural/RowBitSets.h"
#include "Toolset/Images/Regions.h"

#include <vector>

namespace Pagora {

// The neighbours of a point in the order of the link directions.
std::vector<Korv::CPoint> GetEightNeighbours(Korv::CPoint point);

// One region per component, in the order of the components' first seeds. The seeds are cells of the grid that the
// converter maps the page onto; the links are channels 0-7 of the output given. Two seed cells join when both their
// links exceed the threshold, or when they fall into one cell of the links' grid.
std::vector<Korv::CPtr<Image::IRegion>> ExtractPixelLinkComponents(std::span<const Korv::CPoint> seeds,
    const Image::ICoordinatesConverter* seedConverter, const CHeadOutput& links, float threshold);
// The same components as pixel lists, each in the order in which the walk reached its cells. It makes no objects of
// the base library, so lent threads may run it.
std::vector<CPixelList> ExtractPixelLinkComponentPixels(std::span<const Korv::CPoint> seeds,
    const Image::ICoordinatesConverter* seedConverter, const CHeadOutput& links, float threshold);

// Grows the components, which are pixel lists in the MultiClassObjects grid, by the candidates that the Links head
// ties to them at least as strongly as the threshold, pass after pass. A candidate joins the component that ties it
// most strongly; components only gain pixels and never merge.
void RefinePixelLinkComponents(std::span<const Korv::CPoint> candidates, const CObjectDetectionHeadsResults& heads,
    float threshold, std::vector<CPixelList>& components);

} // namespace Pagora
