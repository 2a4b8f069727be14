/*
 * Sorts the fragments of a list by the evidence they offer: born-digital characters, raster
 * statistics or pixels cut from the page. The first script classifier, at the page's resolution,
 * takes the statistics in one batch and may ask for a reduced copy of a fragment seen by its
 * image. Such a copy goes to a classifier of its own resolution, made once and kept, and its
 * verdict is stored in the original fragment. Revision by neighbours comes last, as it needs the
 * verdicts of the whole list.
 */
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"

#include "ObjectsExtraction/Src/Classifiers/ConnectedScriptClassifiers.h"
#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifier.h"
#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifierLegacy.h"
#include "ObjectsExtraction/Src/Classifiers/XCharacters.h"
#include "Toolset/Images/WordFragmentImagesCreator.h"

namespace Pagora {

namespace {

// Lends a page raster while it lives.
class CPageRasterLoan {
public:
    // The earlier raster is read before the new one is lent, so loans can nest: each gives back
    // what it found.
    CPageRasterLoan(CObjectByRasterClassifierBase& borrower, const CExtendedRleImage* raster) :
        borrower(borrower), previous(borrower.PageRaster())
    {
        borrower.LendPageRaster(raster);
    }
    // A copy would give the raster back a second time.
    CPageRasterLoan(const CPageRasterLoan&) = delete;
    CPageRasterLoan& operator=(const CPageRasterLoan&) = delete;
    ~CPageRasterLoan() { borrower.LendPageRaster(previous); }

private:
    CObjectByRasterClassifierBase& borrower;
    const CExtendedRleImage* previous;
};

} // namespace

// The script and the shared results must be initialized before the classifiers, because
// CreateScriptClassifier reads both.
CObjectClassifier::CObjectClassifier(int resolution, const CObjectClassifierOptions& options, TTextGraphicsType script,
    CShapeResultsCache* sharedResults) :
    CDebugInfoLogger(resolution),
    script(script), sharedResults(sharedResults), scriptClassifiers{CreateScriptClassifier(options, resolution)}
{}

void CObjectClassifier::Classify(
    CWordFragmentsList& list, CWordFragmentsList* otherList, const CExtendedRleImage* pageRaster)
{
    CObjectByRasterClassifierBase& classifier = *scriptClassifiers.front();
    // This loan outlasts the one inside CalculateQualities, so the raster is still lent during the
    // postprocessing.
    const CPageRasterLoan loan(classifier, pageRaster);
    CalculateQualities(list, pageRaster);
    classifier.PostprocessList(list, otherList);
}

void CObjectClassifier::CalculateQualities(CWordFragmentsList& list, const CExtendedRleImage* pageRaster)
{
    CObjectByRasterClassifierBase& classifier = *scriptClassifiers.front();
    const CPageRasterLoan loan(classifier, pageRaster);
    std::vector<CWordFragment*> byStatistics;
    std::vector<CWordFragment*> byImages;
    std::vector<CWordFragmentListNode*> nodesWithoutImages;
    for (CWordFragmentListNode& node : list) {
        CWordFragment& fragment = node.Object();
        // Characters take precedence: such a fragment never reaches a script classifier here, even
        // when a page raster is given.
        if (fragment.XInfo() != nullptr) {
            SetTypeMask(fragment, CalculateXTextTypeMask(fragment));
        } else if (pageRaster != nullptr && classifier.NeedsImageClassification(fragment)) {
            byImages.push_back(&fragment);
            continue;
        } else {
            byStatistics.push_back(&fragment);
        }
        nodesWithoutImages.push_back(&node);
    }

    if (!byStatistics.empty()) {
        const std::vector<CObjectClassificationResult> results = classifier.ClassifyArray(byStatistics);
        // Results are matched to fragments by index alone, so a missing one would shift the
        // verdicts onto the wrong fragments.
        Korv::Assert(results.size() == byStatistics.size());
        for (size_t index = 0; index < results.size(); ++index)
            results[index].StoreIn(*byStatistics[index]);
    }
    // The nodes move only now, since moving them in the loop above would disturb the walk over the
    // list. Both groups keep their inner order: with A and C judged by images, A B C D becomes A C
    // B D. Without images the order stays as it was.
    if (!byImages.empty()) {
        ClassifyByImages(byImages, *pageRaster);
        // That leaves the fragments that were classified by their images at the front.
        for (CWordFragmentListNode* node : nodesWithoutImages)
            list.AddLast(node);
    }
    for (CWordFragmentListNode& node : list)
        node.IsClassified = true;
}

bool CObjectClassifier::HasSingleXCharacter(const CWordFragment& fragment)
{
    // No single character gives false, just as a punctuation mark does.
    const std::optional<char16_t> code = GetSingleXCharacter(fragment);
    return code && !IsPunctuationCharacter(*code);
}

Korv::CPtr<CObjectByRasterClassifierBase> CObjectClassifier::CreateScriptClassifier(
    const CObjectClassifierOptions& options, int resolution) const
{
    if (IsCjkTextGraphicsType(script))
        return CreateCjkObjectClassifier(options, resolution);
    // Classifiers for reduced resolutions get the same cache; their verdicts stay apart because
    // the resolution is part of its key.
    if (IsSeparateLettersScript(script))
        return Korv::MakeObject<CEuropeanObjectClassifier>(options, resolution, sharedResults);
    switch (script) {
    case TTextGraphicsType::Arabic:
        return Korv::MakeObject<CArabicObjectClassifier>(options, resolution);
    case TTextGraphicsType::Bangla:
        return Korv::MakeObject<CBanglaObjectClassifier>(options, resolution);
    case TTextGraphicsType::Burmese:
        return Korv::MakeObject<CBurmeseObjectClassifier>(options, resolution);
    case TTextGraphicsType::Thai:
        return Korv::MakeObject<CThaiObjectClassifier>(options, resolution);
    case TTextGraphicsType::Universal:
        return Korv::MakeObject<CEuropeanObjectClassifierLegacy>(options, resolution);
    default:
        Korv::GenerateInternalError();
    }
}

CObjectByRasterClassifierBase& CObjectClassifier::GetClassifierForResolution(int resolution)
{
    for (CObjectByRasterClassifierBase* classifier : scriptClassifiers) {
        if (classifier->Resolution() == resolution)
            return *classifier;
    }
    // References handed out earlier survive the growth of the vector, which moves the pointers and
    // not the classifiers. The page raster is not lent to the new classifier, as the loans cover
    // the first one only.
    return *scriptClassifiers.emplace_back(CreateScriptClassifier(Options(), resolution));
}

void CObjectClassifier::ClassifyByImages(std::span<CWordFragment* const> fragments, const CExtendedRleImage& pageRaster)
{
    const CWordFragmentImagesCreator creator(pageRaster, {fragments.begin(), fragments.end()});
    creator.CreateImages([this](CWordFragment& fragment, const Korv::CPtr<Image::IImage>& image) {
        classifyByImage(fragment, *image).StoreIn(fragment);
    });
}

CObjectClassificationResult CObjectClassifier::classifyByImage(
    const CWordFragment& fragment, const Image::IImage& image)
{
    CObjectByRasterClassifierBase& classifier = *scriptClassifiers.front();
    // The reduced fragment must live until its verdict is returned, which the scope of this
    // condition ensures. A fragment reduced from 300 to 150 dpi, for example, is judged by the
    // classifier for 150.
    if (const std::optional<CReducedFragment> reduced = classifier.ReduceFragment(image, fragment))
        return GetClassifierForResolution(reduced->Resolution).Classify(*reduced->Fragment);
    return classifier.Classify(fragment);
}

} // namespace Pagora
