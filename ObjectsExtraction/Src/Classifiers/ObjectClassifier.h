// Decides how much each word fragment looks like text and how much like punctuation, by the rules and the trained
// models of the page's script. Born-digital fragments are judged by their characters alone.
//
//     CObjectClassifier classifier(resolution, {.AggressiveMode = true}, TTextGraphicsType::Latin);
//     classifier.Classify(words);
#pragma once

#include "ObjectsExtraction/Src/Classifiers/ObjectByRasterClassifierBase.h"
#include "ObjectsExtraction/Src/Classifiers/ShapeResultsCache.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// For one thread at a time.
class CObjectClassifier : public CDebugInfoLogger {
public:
    // An unknown script is an internal error. A model that is missing or damaged raises a check error that names it.
    // The classifiers that keep verdicts by shape keep them in the shared results, when given; these must outlive
    // the object classifier.
    CObjectClassifier(int resolution, const CObjectClassifierOptions& options, TTextGraphicsType script,
        CShapeResultsCache* sharedResults = nullptr);

    const CObjectClassifierOptions& Options() const { return scriptClassifiers.front()->Options(); }

    // Writes both qualities and the type mask of every fragment of the list, and marks its nodes as classified.
    // The other list holds further fragments of the same page, which only serve as neighbours. Both may be reordered.
    // The page raster lets a classifier see the fragments' pixels.
    void Classify(CWordFragmentsList& list, CWordFragmentsList* otherList = nullptr,
        const CExtendedRleImage* pageRaster = nullptr);
    // The same for each fragment by itself, without regard to its neighbours.
    void CalculateQualities(CWordFragmentsList& list, const CExtendedRleImage* pageRaster);

    // Whether the fragment stands for one known born-digital character that is no punctuation mark.
    static bool HasSingleXCharacter(const CWordFragment& fragment);

private:
    TTextGraphicsType script;
    CShapeResultsCache* sharedResults;
    // The first works at the page's resolution; the rest are made on demand, for reduced ones.
    std::vector<Korv::CPtr<CObjectByRasterClassifierBase>> scriptClassifiers;

    Korv::CPtr<CObjectByRasterClassifierBase> CreateScriptClassifier(
        const CObjectClassifierOptions& options, int resolution) const;
    CObjectByRasterClassifierBase& GetClassifierForResolution(int resolution);
    void ClassifyByImages(std::span<CWordFragment* const> fragments, const CExtendedRleImage& pageRaster);
    CObjectClassificationResult classifyByImage(const CWordFragment& fragment, const Image::IImage& image);
};

// The classifier of Japanese, Chinese and Korean pages, which is defined with the rest of their handling.
Korv::CPtr<CObjectByRasterClassifierBase> CreateCjkObjectClassifier(
    const CObjectClassifierOptions& options, int resolution);

} // namespace Pagora
