// The lazy engine behind an extracted-objects result. Each kind is made by one step, which first runs the steps of
// the kinds that it needs and that are still unset, works with the current memory manager (the heap of the call), and
// stores what it made with the result heap current. A step holds its own flag while it runs, so a step that would
// need its own result is caught as an internal error and not as an endless recursion.
//
// The steps are defined by stage: ObjectsExtractor.cpp (the frame and the born-digital sets), WorkingImageSteps.cpp,
// WordFragmentSteps.cpp, RasterSteps.cpp, SeparatorSteps.cpp, MarkSteps.cpp, BarcodeStep.cpp, DetectionContextStep.cpp,
// BackboneAndHeadsJob.cpp, ExtractAllStep.cpp, ProbabilityImageSteps.cpp and NeuralSteps.cpp.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Pipeline/ExtractionData.h"
#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Morlen/WorkSharing.h"
#include "Toolset/Structures/BitFlagSwitcher.h"

namespace Pagora {

class CXObjects;
class CWordFragmentsRun;
struct CComponentsWithRasters;

// The flags of the steps. Some steps share one, because they never run inside one another.
enum class TExtractionStep {
    WorkingResolution = 0,
    PageRect = 1,
    ColorWorkingImage = 2,
    GrayWorkingImage = 3,
    WorkingImage = 4,
    XObjects = 5,
    XObjectsForXWords = 6,
    PreparedImage = 7,
    AccurateBlackSeparators = 8,
    FastBlackSeparators = 9,
    DottedSeparators = 10,
    GradientSeparators = 11,
    ComponentsVariant = 12,
    WhiteSeparators = 13,
    InvertedZones = 14,
    TextureAreas = 15,
    WordFragments = 17,
    TextLines = 18,
    TextDetectionWords = 19,
    XWordFragments = 20,
    RasterObjects = 21,
    WorkingImageComponents = 22,
    Checkmarks = 23,
    Anchors = 24,
    ProbabilityImages = 25,
    Faces = 26,
    Barcodes = 27,
    Count = 32
};

// How the black separators are found: by the classic extractor, or by a network where the page has regions for it.
enum class TBlackSeparatorsMode { Fast, Accurate };

class CObjectsExtractor {
public:
    // The result's own getters, for the steps that take their inputs as a host would.
    explicit CObjectsExtractor(CExtractionData& data, IExtractedObjects& owner) : data(data), owner(owner) {}

    // The working frame and its images.
    void CalculateWorkingResolution();
    void CalculatePageRect();
    void ExtractWorkingImage();
    void ExtractTransposedWorkingImage();
    void ExtractPreparedImage();
    void ExtractTransposedImage();
    void EnsureColorWorkingImage();
    void ExtractColorWorkingImage();

    // The born-digital sets. `EnsureXObjects` makes the first when the page has content that is to be read.
    void EnsureXObjects();
    void ExtractXObjects();
    void ExtractXObjectsForXWords();

    // Raster material.
    void ExtractInvertedZones();
    void ExtractRasterObjects();
    void ExtractRasterComponents();
    void ExtractRasterComponentsVariant();

    // Separators.
    void ExtractBlackSeparators(TBlackSeparatorsMode mode);
    void EnsureBlackSeparators(TBlackSeparatorsMode mode, TOrientation orientation);
    void ExtractDottedSeparators();
    void ExtractGradientSeparators();
    void ExtractWhiteSeparators(TOrientation orientation);

    // Words.
    void ExtractWordFragments(TOrientation orientation);
    // The vertical words of one region, appended to the list. Nothing in OnlyXInfo.
    void BuildWordFragmentsInRegion(const Image::IRegion& region, CWordFragmentsList& output);
    void ExtractXWordFragments();

    // Marks, areas, faces and the born-digital kinds.
    void ExtractClassicCheckmarks();
    void ExtractAnchors();
    void ExtractTextureAreas();
    void ExtractFaces();
    void ExtractXVectorObjects();
    void ExtractXAnnotations();
    // The barcodes of these types, in page pixels; with the network's besides the classic detector's.
    void ExtractBarcodes(const CBarcodeTypeSet& types, bool withNetwork);

    // Every kind but the barcodes, with the networks running on workers while the classic steps run here.
    void ExtractAll(const CExtractAllOptions& options, int threadCount);

    // Where the networks look. Nothing happens once the context exists.
    void CreateObjectsDetectionContext();
    // Runs the networks here and now for the heads that the page still lacks, when the context lists a region.
    void EnsureHeadsResults();
    // Whether the page takes its text lines from the seg-links network instead of the detection heads.
    bool UsesSegLinks() const;

    // Fills the slot of the kind unless it is filled; a kind outside the enumeration is an internal error. The work
    // sharing, when given, lends threads to the kinds cut from the heads, whose pixels are the same with it.
    void ExtractProbabilityImage(TProbabilityImageType kind, Morlen::IWorkSharing* workSharing = nullptr);

    // The neural steps.
    // The resolution that the page's words speak for, unless the image's own is near enough to it.
    int EstimatePageResolution(const Image::IImage* image);
    void ExtractCheckmarks();
    // The work sharing, when given, lends threads to the text detector, which finds the same words with it.
    void ExtractTextDetectionResults(Morlen::IWorkSharing* workSharing = nullptr);
    void ExtractTextDetectionWordFragments();
    void ExtractSegLinksTextLines();
    void ExtractGrayWorkingImage();

    class CBackboneAndHeadsCalculationJob;
    class CFaceSearchOnWorker;

private:
    using CStepFlags = Korv::CBitSet<static_cast<int>(TExtractionStep::Count), TExtractionStep>;

    CExtractionData& data;
    IExtractedObjects& owner;
    CStepFlags runningSteps;

    // Holds the flag of a step while it runs.
    class CStepFlag : CBitFlagSwitcher<static_cast<int>(TExtractionStep::Count), TExtractionStep> {
    public:
        CStepFlag(CObjectsExtractor& extractor, TExtractionStep step) : CBitFlagSwitcher(extractor.runningSteps, step)
        {}
    };

    friend class CWordFragmentsRun;

    // Each runs its step when the member is unset.
    void ensureResolution();
    void ensurePageRect();
    void ensureWorkingImage();
    void ensureTransposedWorkingImage();
    void ensureInvertedZones();
    void ensureRasterObjects();
    void ensureFastBlackSeparators();
    void ensureDottedSeparators();
    void ensureWordFragments(TOrientation orientation);
    // The raster material and the separators that the words of the page and of a region are built from.
    void ensureRasterWordInputs();
    void ensureXWordFragments();
    void ensureTextureAreas();
    void ensureGradientSeparators();
    void ensureWorkingImageComponents();

    // Whether the inverted-zones step searches the page at all.
    bool searchesInvertedZones() const;
    // The inverted-zones step, from the components of the working image where the caller has them already.
    void extractInvertedZones(const CComponentsWithRasters* workingImageComponents);

    // The classic steps that ExtractAll runs while the networks work, in an order that keeps them from waiting. The
    // faces come from the search that may have started on a worker.
    void runClassicSteps(const CExtractAllOptions& options, CFaceSearchOnWorker& faceSearch);

    // The faces step in three stages, of which the search may run on another thread: the image to search and the
    // mapping of its findings are made first, and the faces are stored last. Only the step holds the step's flag.
    struct CFaceSearch {
        Korv::CPtr<const Image::IImage> Image;
        // Null when the image is in the working frame.
        Korv::CPtr<Image::ICompoundCoordinatesConverter> Converter;
        std::vector<Korv::CRect> Found;
    };
    // Whether the image of the search would be made by a step of its own, the colour working image.
    bool facesNeedColorWorkingImage() const;
    // From the colour working image, or else from the page and its rectangle; it makes none of them.
    CFaceSearch prepareFaceSearch();
    // The faces that the detector finds on the image, in its pixels. It reads nothing but the image, on any thread.
    static std::vector<Korv::CRect> searchFaces(const Image::IImage& image);
    void storeFaces(const CFaceSearch& search);

    // The accurate black separators where the context lists regions for the networks.
    void detectBlackSeparatorsWithNetwork(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical);

    // The producers of the probability images.
    void extractPgNetProbabilities();
    void extractBusinessObjectsProbabilities();
    void extractBlackLinesProbabilities();
    void extractSealsProbabilities();
    Korv::CPtr<const Image::IImage> prepareSealsInputImage(Image::ICompoundCoordinatesConverter& converter);
    // Kinds 7 to 11: one channel of a head output.
    void createHeadChannelProbabilityImage(
        TProbabilityImageType kind, TObjectDetectionHeadType head, int channel, Morlen::IWorkSharing* workSharing);
    // An image of the page in working pixels in which no pixel is of the kind.
    Korv::CPtr<CProbabilityImage> createBlankProbabilityImage();

    void runTextDetector(Morlen::IWorkSharing* workSharing = nullptr);
    void runSegLinks(int resolution, const Image::IImage* image, CWordFragmentsList& horizontal,
        CWordFragmentsList& vertical, bool flag) const;
    void storeTextDetectionResults(
        CByOrientation<CWordFragmentsList>& detected, CByOrientation<CWordFragmentsList>& merged);

    void makeXObjects(Korv::CPtr<CXObjects>& target, const Korv::CPtr<CXObjects>& other, bool isForXWords);
    void convertXVectorImages();
    Korv::CPtr<const Image::IImage> removeGradientBands(
        const Image::IImage& gradientImage, CByOrientation<CBlackSeparatorsList>& bands) const;

    // Scales one of the page's images into the working frame and stores it in the member, which must be unset.
    void storeWorkingImage(const Image::IImage& pageImage, Korv::CPtr<const Image::IImage>& member);
    // The image of the page as the steps work on it: white outside the region, in the working frame.
    Korv::CPtr<const Image::IImage> scalePageImage(const Image::IImage& image) const;
    // The first of the colour, gray and black-and-white working images that exists, or null.
    const Image::IImage* firstWorkingImage() const;
};

} // namespace Pagora
