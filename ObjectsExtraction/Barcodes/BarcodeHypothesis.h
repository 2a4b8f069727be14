// What a barcode search carries from the network's segmentation to the barcodes of a page: a place that may hold a
// barcode, with the types and classes that it may have.
#pragma once

#include "ObjectsExtraction/Inc/EnumerationSets.h"
#include "Platform/Image/Region.h"
#include "Platform/Objects/Barcode.h"
#include "Zintrax/Geometry/Polygon.h"

#include <vector>

namespace Pagora {

// The classes of look that the barcode networks tell apart, in the order of their class planes.
inline constexpr CBarcodeClassRanking ClassOfClassPlane{0, 2, 4, 1, 5, 3, 6};

// The ranking that a hypothesis has before its class planes have been read.
inline constexpr CBarcodeClassRanking DefaultClassRanking{0, 3, 4, 1, 2, 5, 6};

// The types that each group of classes may be of. Linear and postal codes are classes 0 and 6, matrix codes 1, 2, 4
// and 5, stacked codes 3.
inline constexpr CBarcodeTypeSet LinearClassTypes =
    (AllBarcodeTypes - CBarcodeTypeSet{15, 16, 17, 19}) | AdditionalBarcodeTypes;
inline constexpr CBarcodeTypeSet MatrixClassTypes{15, 16, 17, 19};
inline constexpr CBarcodeTypeSet StackedClassTypes{5};

// Every type that a barcode found by the networks may have, until its classes narrow them.
inline constexpr CBarcodeTypeSet InitialHypothesisTypes = AllBarcodeTypes | AdditionalBarcodeTypes;

// A code of exactly four bars, two wide and two narrow.
inline constexpr CBarcodeTypeSet FourBarTypes{14};

struct CBarcodeHypothesis {
    // In the working frame of the segmentation until the hypothesis is mapped to the page, in page pixels afterwards.
    Korv::CPtr<Image::IRegion> Region;
    // The four corners of the outline.
    Zintrax::Geometry::CPolygon Polygon;
    // The outline covers most of the segmentation.
    bool IsLarge = false;
    // In degrees.
    double Angle = 0;
    CBarcodeTypeSet Types;
    CBarcodeClassRanking ClassRanking = DefaultClassRanking;
};

// In the order found; copies share their regions, which are not changed once a hypothesis is in a list.
using CBarcodeHypotheses = std::vector<CBarcodeHypothesis>;

} // namespace Pagora
