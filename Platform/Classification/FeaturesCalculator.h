// The features of a shape: what can be told of an object from its size and its raster statistics. Docs/ModelFiles.md
// lists them. None depends on the object's position or on its longest strokes.
#pragma once

#include "Platform/Classification/Features.h"
#include "Platform/Objects/RasterComponent.h"

namespace Image {
class IImage;
}

namespace Pagora {

class CWordFragment;

// Features that need the resolution.
inline constexpr std::string_view GeometricFeaturesGroup = "Geometric";
// Features that do not.
inline constexpr std::string_view RasterFeaturesGroup = "Raster";
// Features that need the object's image.
inline constexpr std::string_view HandwritingFeaturesGroup = "Handwriting";

// An object's shape, turned so that its line runs along x.
struct CExtendedRasterProperties {
    CSRect Rect;
    CRasterProperties Properties;
    int ComponentCount = 0;

    // The values must be turned already.
    CExtendedRasterProperties(const CSRect& rect, const CRasterProperties& properties, int componentCount) :
        Rect(rect), Properties(properties), ComponentCount(componentCount)
    {}
    // Transposes a vertical fragment. A fragment without raster info is an internal error.
    explicit CExtendedRasterProperties(const CWordFragment& fragment);
};

// What a feature of a shape is calculated from.
struct CShapeMeasures;

// A feature of a group that an entry does not serve is an internal error.
class CFeaturesCalculator {
public:
    // A feature of a shape, and the place of its value.
    struct CFeatureInfoAndIndex {
        CFeatureInfo::CCalculateFunction<double, CShapeMeasures> Calculate;
        int Index;

        CFeatureInfoAndIndex(const CFeaturesSet& set, int index);
    };

    // Serves the geometric and the raster group.
    static CObjectFeatures Calculate(const CFeaturesSet& set, const CExtendedRasterProperties& shape, int resolution);
    // The same for a run of CJK characters as it lies on the page. Its components count as none.
    static CObjectFeatures CalculateCjkWordForWordFragmentsClassifierFeatures(
        const CFeaturesSet& set, const CSRect& rect, const CRasterProperties& properties, int resolution);
    // Serves all three groups. The image shows the object with its line along x, and gives the size, the strokes and
    // the resolution; the info gives the holes and the components.
    static CObjectFeatures CalculateHandwritingFeatures(
        const CFeaturesSet& set, const CRasterObjectInfo& info, const Image::IImage& image);

    // Each writes only the values of the given features, which are of its own group.
    static void CalculateGeometricalFeatures(const CExtendedRasterProperties& shape, int resolution,
        std::span<const CFeatureInfoAndIndex> features, ISimpleFeaturesValues<double>& values);
    static void CalculateRasterFeatures(const CExtendedRasterProperties& shape,
        std::span<const CFeatureInfoAndIndex> features, ISimpleFeaturesValues<double>& values);
};

} // namespace Pagora
