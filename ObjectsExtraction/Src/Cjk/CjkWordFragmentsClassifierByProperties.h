// Tells how much a word fragment of a Japanese, Chinese or Korean page looks like text and how much like punctuation.
// The text quality is the better of two opinions: that of the fixed rules for European words, and that of the trained
// models, which see either the fragment's shape or, when it is thick enough, each of its symbols.
#pragma once

#include "ObjectsExtraction/Src/Classifiers/ObjectByRasterClassifierBase.h"
#include "Platform/Classification/Classifier.h"
#include "Platform/Image/Image.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class CCjkWordFragmentSymbols;
class CImageClassifier;

// For one thread at a time, and only while the entry object lives.
class CCjkWordFragmentsClassifierByProperties : public CDebugInfoLogger {
public:
    struct CVerdict {
        CQuality Text;
        CQuality Punctuation;

        friend bool operator==(const CVerdict&, const CVerdict&) = default;
    };

    // The black-and-white page tells whether a single symbol stands free. Without it every symbol is taken to.
    CCjkWordFragmentsClassifierByProperties(
        int resolution, const CObjectClassifierOptions& options, const Image::IImage* pageImage);

    void SetPageImage(const Image::IImage* image) { pageImage = image; }

    // The image shows the fragment's own pixels in its rectangle. Without one the fragment is judged by its shape.
    CVerdict ClassifyWordFragment(const CWordFragment& fragment, const Image::IImage* fragmentImage) const;
    // One verdict for each fragment, with the symbols of all of them classified in common batches. A page raster must
    // be that of the page image.
    std::vector<CVerdict> ClassifyWordFragments(
        std::span<const CWordFragment* const> fragments, const CExtendedRleImage* pageRaster) const;

    // How surely the fragment is one single symbol. Once the threshold is out of reach, the answer is some value below
    // it.
    CQuality CalculateWordQuality(
        const CWordFragment& fragment, const Image::IImage& fragmentImage, CQuality threshold) const;

private:
    struct CCjkWordFragmentQualities;

    CObjectClassifierOptions options;
    Korv::CPtr<const Image::IImage> pageImage;
    CByOrientation<CTargetEstimator> wordsClassifiers;
    const CImageClassifier& symbolsClassifier;
    CTargetEstimator seedsClassifier;
    CTargetEstimator punctuationClassifier;

    bool IsOutOfSizeRange(const CWordFragment& fragment) const;
    bool canSplit(const CWordFragment& fragment) const;

    bool PreClassify(CCjkWordFragmentQualities& record) const;
    void CalculateTextQuality(CCjkWordFragmentQualities& record, const Image::IImage* fragmentImage) const;
    void ClassifyBySymbols(CCjkWordFragmentQualities& record, const Image::IImage& fragmentImage) const;
    void CalculateSplitQuality(CCjkWordFragmentQualities& record, const CCjkWordFragmentSymbols& symbols) const;
    bool rateArrangement(CCjkWordFragmentQualities& record, const CCjkWordFragmentSymbols& symbols) const;

    CQuality CalculatePunctuationQuality(const CWordFragment& fragment) const;
    CQuality CalculateShapeQuality(const CWordFragment& fragment) const;
    CQuality CalculateIsolationQuality(const CWordFragment& fragment, int symbolCount) const;

    void ClassifySymbolImages(std::span<const CCjkWordFragmentSymbols> splits) const;
    CQuality CalculateSymbolsQuality(const CCjkWordFragmentSymbols& symbols) const;
};

} // namespace Pagora
