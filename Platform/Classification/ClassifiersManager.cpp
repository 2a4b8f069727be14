/*
 * Finds models by group and name, loads them on first request and keeps them for later ones. The
 * two names are joined into a file name, which is the key of the caches and of the substitutes,
 * and a substitute wins over a loaded model. Networks are loaded once, and each thread then runs a
 * wrapper of its own that shares the layers of the loaded one. A single mutex guards the maps and
 * the folder; it is recursive because the methods call one another while they hold it.
 */
#include "Platform/Classification/ClassifiersManager.h"

#include "Platform/Classification/AsyncProcessor.h"
#include "Platform/Classification/DnnWrapper.h"
#include "Platform/Classification/ImageClassifier.h"
#include "Platform/Classification/ImageToImageClassifier.h"
#include "Platform/Classification/PerceptronClassifier.h"
#include "Platform/Classification/RleImageWithPadding.h"
#include "Platform/Classification/SegLinksNetModel.h"
#include "Platform/Classification/Targets.h"
#include "Platform/Korv/Modules.h"
#include "Platform/Morlen/BatchNormalizationFolding.h"

#include <algorithm>
#include <filesystem>

namespace Pagora {

namespace {

std::string getNetworkFileName(std::string_view group, std::string_view name)
{
    return std::string(group) + "." + std::string(name) + ".dnn";
}

std::string getClassifierFileName(std::string_view group, std::string_view name)
{
    return std::string(group) + "." + std::string(name) + ".cls";
}

// One thread's network, and the loaded one whose weights it shares.
struct CThreadNetwork {
    // Held as an owner, so the address cannot be reused by a newly loaded network and the
    // comparison in GetDnnWrapper stays reliable.
    std::shared_ptr<const DnnTools::CDnnWrapper> Origin;
    DnnTools::CDnnWrapper Wrapper{CMathEngineOwner::GetMathEngine()};
};

} // namespace

CClassifiersManager& CClassifiersManager::GetObject()
{
    static CClassifiersManager manager;
    return manager;
}

Korv::CPtr<const IClassifier> CClassifiersManager::GetClassifier(std::string_view group, std::string_view name)
{
    const std::string fileName = getClassifierFileName(group, name);
    const std::lock_guard guard(lock);
    std::error_code error;
    // Indexing leaves a null entry for a name not seen before, which counts as absent here and in
    // GetRequiredClassifier alike. With the error argument, a failed file check yields false
    // instead of an exception.
    const bool isPresent = substitutes[fileName] != nullptr || loadedClassifiers[fileName] != nullptr
        || std::filesystem::exists(GetModelPath(fileName), error);
    // The lock is still held, so neither the maps nor the folder can change between the check and
    // the load.
    return isPresent ? GetRequiredClassifier(group, name) : nullptr;
}

Korv::CPtr<const IClassifier> CClassifiersManager::GetRequiredClassifier(std::string_view group, std::string_view name)
{
    const std::string fileName = getClassifierFileName(group, name);
    const std::lock_guard guard(lock);
    // The loaded classifier is left untouched, so it is handed out again once the substitute is
    // set to null.
    if (const IClassifier* substitute = substitutes[fileName])
        return substitute;

    // A reference into the map, so the assignment below fills the cache. If loading throws, the
    // entry stays null and the next call tries again.
    Korv::CPtr<const IClassifier>& loaded = loadedClassifiers[fileName];
    if (loaded == nullptr) {
        // The classifier stays in the cache after this call, so it must not be allocated from
        // whatever memory manager the caller has made current.
        const Korv::CMemoryManagerSwitcher switcher(GetClassifiersAllocator());
        loaded = LoadPerceptronClassifier(GetModelPath(fileName));
    }
    return loaded;
}

const CImageClassifier& CClassifiersManager::GetRleImageClassifier(std::string_view group, std::string_view name)
{
    using namespace CjkWordFragmentsModel;
    static const CNetworkImageClassifier symbols(getNetworkFileName(Group, "Symbols"), CjkSymbolsPreprocessorName,
        {std::string(Korv::NameOf(TWordFragmentType::Symbol))});

    const std::string fileName = getNetworkFileName(group, name);
    const std::lock_guard guard(lock);
    if (const CImageClassifier* substitute = imageSubstitutes[fileName])
        return *substitute;

    // A substitute may go by any name, but without one the name has to be that of the single
    // network above.
    Korv::Assert(fileName == symbols.GetModelName());
    // A bad file is reported now, rather than on whichever page first has a symbol to classify.
    getLoadedNetwork(fileName);
    return symbols;
}

DnnTools::CDnnWrapper& CClassifiersManager::GetDnnWrapper(std::string_view modelName)
{
    // Needs no lock, as no other thread sees it. Map nodes do not move, so a wrapper returned
    // earlier stays valid when networks are added.
    thread_local std::map<std::string, CThreadNetwork> threadNetworks;

    const std::shared_ptr<const DnnTools::CDnnWrapper> loaded = getLoadedNetwork(modelName);
    CThreadNetwork& network = threadNetworks[std::string(modelName)];
    // They differ on the thread's first request, when Origin is null, and after SetModelsFolder
    // has emptied the cache and the model has been loaded again.
    if (network.Origin != loaded) {
        network.Wrapper.Dnn.ShareLayersOf(loaded->Dnn);
        // Set last: if sharing the layers throws, the next call repeats it.
        network.Origin = loaded;
    }
    return network.Wrapper;
}

const CImageToImageClassifier& CClassifiersManager::GetImageToImageClassifier(
    std::string_view group, std::string_view name) const
{
    using enum TProbabilityImageType;
    constexpr CNetworkInputFormat LowResGray{Image::TColorType::Gray, LowResGrayImageResolution};
    constexpr CNetworkInputFormat SealsInput{Image::TColorType::Color, 100};
    // Built on the first call. The group and name "PgNet" and "PgNet" join into "PgNet.PgNet.dnn",
    // which selects the first row.
    static const CImageToImageClassifier classifiers[] = {
        {"PgNet.PgNet.dnn", LowResGray, {Kind0, Kind1, Kind2}},
        {"LocateBusinessObjects.BusinessObjects.dnn", LowResGray, {Kind3, Kind4}},
        {"BlackLines.BlackPrinterOrScannerLinesFinder.dnn", LowResGray, {Kind5}},
        {"SealsOD.Seals.dnn", SealsInput, {Kind6}},
    };
    const auto* found =
        std::ranges::find(classifiers, getNetworkFileName(group, name), &CImageToImageClassifier::GetModelName);
    Korv::Assert(found != std::end(classifiers));
    return *found;
}

const CSegLinksNetModel& CClassifiersManager::GetSegLinksNetModel(std::string_view group, std::string_view name) const
{
    static const CSegLinksNetModel model("SegLinks.IdCards.TextDetector.dnn");
    Korv::Assert(getNetworkFileName(group, name) == model.GetModelName());
    return model;
}

Async::CAsyncProcessor& CClassifiersManager::GetAsyncProcessor(int threadCount, bool isParallelAllowed) const
{
    return Async::CAsyncProcessor::Shared(threadCount, isParallelAllowed);
}

std::string CClassifiersManager::GetModelPath(std::string_view fileName) const
{
    const std::lock_guard guard(lock);
    // An empty folder stands for the shared patterns folder. The lock keeps SetModelsFolder from
    // changing the string while it is read.
    return modelsFolder.empty() ? Korv::GetSharedFilePath(PatternsFolderName, fileName)
                                : modelsFolder + "/" + std::string(fileName);
}

void CClassifiersManager::SetModelsFolder(std::string path)
{
    const std::lock_guard guard(lock);
    modelsFolder = std::move(path);
    // With both caches empty, the next request reads from the new folder. Substitutes stay in
    // force, and a network that some thread still shares from lives on through that thread's
    // Origin.
    loadedNetworks.clear();
    loadedClassifiers.clear();
}

void CClassifiersManager::SubstituteClassifier(
    std::string_view group, std::string_view name, Korv::CPtr<const IClassifier> classifier)
{
    const std::lock_guard guard(lock);
    substitutes[getClassifierFileName(group, name)] = std::move(classifier);
}

void CClassifiersManager::SubstituteRleImageClassifier(
    std::string_view group, std::string_view name, const CImageClassifier* classifier)
{
    const std::lock_guard guard(lock);
    imageSubstitutes[getNetworkFileName(group, name)] = classifier;
}

std::shared_ptr<const DnnTools::CDnnWrapper> CClassifiersManager::getLoadedNetwork(std::string_view modelName)
{
    // Held during the whole load, so a second thread that asks for the same model waits and then
    // finds it in the map. Requests for other models wait too.
    const std::lock_guard guard(lock);
    if (const auto found = loadedNetworks.find(modelName); found != loadedNetworks.end())
        return found->second;

    const auto network = std::make_shared<DnnTools::CDnnWrapper>(CMathEngineOwner::GetMathEngine());
    network->Load(GetModelPath(modelName));
    // This changes the network, so it has to happen before the network enters the map, from where
    // threads share its layers.
    Morlen::FoldBatchNormalizations(network->Dnn);
    loadedNetworks.emplace(modelName, network);
    return network;
}

} // namespace Pagora
