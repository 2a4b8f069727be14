// Loads stored forms from any bytes. Damaged data may only raise ERR_BAD_ARCHIVE with the archive's name; anything
// else aborts, so that the fuzzer keeps the input. The first byte chooses what is loaded, the rest is the archive.
// With PAGORA_FUZZ_SEEDS set to a folder, the program writes a sound form of each kind there and ends.
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "ObjectsExtraction/Src/Model/Params/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/LineFragmentsParams.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/SeparatorsParams.h"
#include "ObjectsExtraction/Src/Model/Params/SkewedWordsBuilderingParams.h"
#include "ObjectsExtraction/Src/Pipeline/ImagePreprocessingObjects.h"
#include "Platform/Korv/Archive.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/ClassifierFile.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

namespace Pagora::Testing {
namespace {

constexpr const char* ArchiveName = "form";

// The page that a preprocessing result is made over, small so that each run is quick.
struct CPreprocessingSource {
    CModuleMemory Memory;
    CScriptedClassifiers Classifiers;
    Korv::CPtr<CObjectsExtractionParams> Params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    Korv::CPtr<CImagePreprocessingObjectsExtractionParams> PreprocessingParams =
        Korv::MakeObject<CImagePreprocessingObjectsExtractionParams>();
    CTestPage Page{96, 96};
    Korv::CPtr<CImageSet> Images;

    CPreprocessingSource()
    {
        Page.Fill({10, 10, 40, 20});
        Images = Korv::MakeObject<CImageSet>(Page.BWImage());
        Images->GrayImage = Page.GrayImage();
    }

    Korv::CPtr<IImagePreprocessingObjects> Make()
    {
        return MakeImagePreprocessingObjects(*Images, nullptr, nullptr, *Params, *PreprocessingParams);
    }
};

CPreprocessingSource& preprocessingSource()
{
    static CPreprocessingSource source;
    return source;
}

template<class Kind>
Korv::CPtr<IPageRegions<Kind>> someRegions()
{
    const auto regions = CreatePageRegions<Kind>();
    for (const std::vector<CSRect>& shape : {std::vector<CSRect>{{0, 0, 20, 5}, {0, 0, 5, 20}}, {{-3, 4, 9, 9}}}) {
        const Korv::CPtr<Kind> region = MakeSamplePageRegion<Kind>(shape);
        AppendRegion(*regions, region);
    }
    AppendRegion(*regions, nullptr);
    return regions;
}

// Each kind of object that has a stored form, as a fresh one to load into.
const std::vector<std::function<Korv::CPtr<Korv::IObject>()>>& kinds()
{
    static const std::vector<std::function<Korv::CPtr<Korv::IObject>()>> all{
        [] { return Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin); },
        [] {
            const auto params = Korv::MakeObject<CImagePreprocessingObjectsExtractionParams>();
            AppendRegion(*params->GetKnownPorousTextRegions(), someRegions<IPorousTextRegion>()->GetAt(0));
            return params;
        },
        [] { return Korv::MakeObject<CLineFragmentsBuilderingParams>(TTextGraphicsType::Arabic); },
        [] { return Korv::MakeObject<CLineFragmentsFilteringParams>(); },
        [] { return Korv::MakeObject<CWhiteSeparatorsExtractionParams>(); },
        [] { return Korv::MakeObject<CSkewedWordsBuilderingParams>(); },
        [] { return someRegions<ITextureRegion>(); },
        [] { return someRegions<IPorousTextRegion>(); },
        [] { return someRegions<IGarbageRegion>(); },
        [] { return someRegions<IMatrixPrinterRegion>(); },
        [] { return preprocessingSource().Make(); },
    };
    return all;
}

void writeSeeds(const std::string& folder)
{
    for (size_t kind = 0; kind < kinds().size(); ++kind) {
        const Korv::CPtr<Korv::IObject> object = kinds()[kind]();
        if (kind + 1 == kinds().size())
            dynamic_cast<IImagePreprocessingObjects&>(*object).GetBlackWhiteImage();
        Korv::CArchive archive = Korv::CArchive::ForStoring(ArchiveName);
        object->Serialize(archive);
        std::vector<uint8_t> bytes{static_cast<uint8_t>(kind)};
        bytes.insert(bytes.end(), archive.Bytes().begin(), archive.Bytes().end());
        WriteFile(folder + "/form" + std::to_string(kind), bytes);
    }
}

} // namespace

void WriteFuzzSeeds(const std::string& folder)
{
    writeSeeds(folder);
}

// The first byte chooses the kind of form, the rest is its archive.
void LoadFuzzInput(std::span<const uint8_t> input)
{
    const Korv::CPtr<Korv::IObject> object = kinds()[input[0] % kinds().size()]();
    Korv::CArchive archive = Korv::CArchive::ForLoading(ArchiveName, {input.begin() + 1, input.end()});
    object->Serialize(archive);
}

bool IsDocumentedRefusal(const Korv::CCheckException& error, std::span<const uint8_t>)
{
    return error.Is(Korv::ERR_BAD_ARCHIVE) && !error.Params().empty() && error.Params()[0] == ArchiveName;
}

} // namespace Pagora::Testing
