// What one extracted-objects result keeps: the inputs of ExtractObjects and every kind that its steps have filled.
// A member starts unset (null, `NotComputed` or empty) and is set once, with the result heap current.
#pragma once

#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Inc/PageImage.h"
#include "ObjectsExtraction/Src/Classifiers/ShapeResultsCache.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "ObjectsExtraction/Src/Neural/ObjectsDetectionContext.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Pagora {

class CXObjects;

// The working resolution and the reduction level before they are known.
inline constexpr int NotComputed = -1;

template<class T>
using CByOrientationPtr = CByOrientation<Korv::CPtr<T>>;

struct CExtractionData {
    // The call's inputs. The content and the region may be null.
    Korv::CPtr<IPageImage> Page;
    Korv::CPtr<const IXPageContent> Content;
    Korv::CPtr<const Image::IRegion> Region;
    // In degrees; only the gradient separators look at it.
    Korv::rational SkewAngle;
    Korv::CPtr<const IObjectsExtractionParams> Params;
    // As the page reported them when the result was made.
    int PageCodeA = PageCodeA::Default;
    int PageCodeB = 0;

    // The working frame.
    int Resolution = NotComputed;
    int ReductionLevel = NotComputed;
    CSRect PageRect;

    Korv::CPtr<const Image::IImage> ColorWorkingImage;
    Korv::CPtr<const Image::IImage> GrayWorkingImage;
    Korv::CPtr<const Image::IImage> WorkingImage;
    Korv::CPtr<const Image::IImage> TransposedWorkingImage;
    // In page pixels. The second serves the born-digital words; in OnlyXInfo both are one object.
    Korv::CPtr<CXObjects> XObjects;
    Korv::CPtr<CXObjects> XObjectsForXWords;

    Korv::CPtr<CExtendedRleImage> RleImage;
    Korv::CPtr<CExtendedRleImage> InvertedZonesRleImage;
    Korv::CPtr<const Image::IImage> PreparedImage;
    Korv::CPtr<const Image::IImage> TransposedImage;

    CByOrientationPtr<const CBlackSeparators> FastBlackSeparators;
    CByOrientationPtr<const CBlackSeparators> AccurateBlackSeparators;
    CByOrientationPtr<const CDottedSeparators> DottedSeparators;
    CByOrientationPtr<const CGradientSeparators> GradientSeparators;
    // What the gradient step leaves of the gradient images, or null; the flag tells whether the step has run.
    Korv::CPtr<const Image::IImage> GradientRemainsImage;
    bool IsGradientStepDone = false;
    Korv::CPtr<CExtendedRleImage> ComponentsRleImage;
    CByOrientationPtr<const CWhiteSeparators> WhiteSeparators;
    Korv::CPtr<const CInvertedZones> InvertedZones;
    Korv::CPtr<const CTextureAreas> TextureAreas;

    CByOrientationPtr<const CWordFragments> WordFragments;
    Korv::CPtr<const CWordFragments> AdditionalWordFragments;
    CByOrientationPtr<const CWordFragments> XWordFragments;

    Korv::CPtr<const CRasterComponents> RasterComponents;
    // Set by the raster step when its page components are the black ones of the working image, as where the page has
    // no zones and no separators: their places in the order in which the working-image step lists them, so that the
    // working-image step copies them without labelling the page again. The working-image step empties it.
    std::optional<std::vector<int>> PageComponentsEndOrder;
    Korv::CPtr<const CRasterComponents> WorkingImageRasterComponents;
    Korv::CPtr<const CRasterComponents> ComponentsRasterComponents;

    Korv::CPtr<const CCheckmarks> ClassicCheckmarks;
    Korv::CPtr<const CAnchors> Anchors;
    Korv::CPtr<const CFaces> Faces;
    Korv::CPtr<const CXVectorSimpleObjects> XVectorSimpleObjects;
    Korv::CPtr<const CXVectorComplexObjects> XVectorComplexObjects;
    Korv::CPtr<const CXAnnotations> XAnnotations;
    Korv::CPtr<const CCheckmarks> NeuralCheckmarks;
    // What the text detection found, or the seg-links network on the pages that it serves, and the same merged with
    // the classic fragments that it missed. The four are stored together.
    CByOrientationPtr<const CWordFragments> DetectedWordFragments;
    CByOrientationPtr<const CWordFragments> MergedWordFragments;
    // Handwritten lines and signatures.
    Korv::CPtr<const CWordFragments> TextDetectionWordFragments;

    // Made once, when a step first needs to know where the networks look.
    std::unique_ptr<const CObjectsDetectionContext> DetectionContext;
    // Filled once, head by head, by the job that runs the networks.
    CObjectDetectionHeadsResults HeadsResults;
    std::array<Korv::CPtr<const CProbabilityImage>, ProbabilityImageTypeCount> ProbabilityImages;

    // The verdicts on the shapes of the fragments, which every step that classifies fragments of the page at the
    // working resolution adds to and reads. Unlike the kinds, it grows with each such step.
    CShapeResultsCache ShapeResults;

    // One container for each set of types asked for, in the order asked.
    std::vector<std::pair<CBarcodeTypeSet, Korv::CPtr<const CBarcodes>>> Barcodes;

    const CBarcodes* FindBarcodes(const CBarcodeTypeSet& types) const
    {
        for (const auto& [cachedTypes, barcodes] : Barcodes) {
            if (cachedTypes == types)
                return barcodes;
        }
        return nullptr;
    }

    bool IsOnlyXInfo() const { return Params->GetInfoProcessingMode() == TInfoProcessingMode::OnlyXInfo; }
    bool IsOnlyRasterInfo() const { return Params->GetInfoProcessingMode() == TInfoProcessingMode::OnlyRasterInfo; }
    // A missing context is an internal error.
    const CObjectsDetectionContext& GetObjectsDetectionContext() const { return Korv::NotNull(DetectionContext.get()); }

    bool IsCjk() const { return IsCjkTextGraphicsType(Params->GetTextGraphicsType()); }
};

} // namespace Pagora
