// The trained classifiers and networks, by name.
#pragma once

#include "Platform/Classification/Classifier.h"
#include "Platform/Korv/Memory.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Pagora {

namespace Async {
class CAsyncProcessor;
}

namespace DnnTools {
struct CDnnWrapper;
}

class CImageClassifier;
class CImageToImageClassifier;
class CSegLinksNetModel;

// Any thread may call it. A model is read from its file on first use, once; a missing or damaged file raises a check
// error that names it. Nothing that the manager keeps lives on the caller's heap.
class CClassifiersManager {
public:
    static CClassifiersManager& GetObject();

    // Null when the model has no file.
    Korv::CPtr<const IClassifier> GetClassifier(std::string_view group, std::string_view name);
    // Never null.
    Korv::CPtr<const IClassifier> GetRequiredClassifier(std::string_view group, std::string_view name);
    // An unknown group or name is an internal error.
    const CImageClassifier& GetRleImageClassifier(std::string_view group, std::string_view name);

    // The calling thread's own network, over weights that all threads share. It stays valid while the thread lives.
    // The model's name is that of its file.
    DnnTools::CDnnWrapper& GetDnnWrapper(std::string_view modelName);
    // An unknown group or name is an internal error.
    const CImageToImageClassifier& GetImageToImageClassifier(std::string_view group, std::string_view name) const;
    const CSegLinksNetModel& GetSegLinksNetModel(std::string_view group, std::string_view name) const;

    // To be current while blobs are made and networks run.
    Korv::IMemoryManager& GetClassifiersAllocator() const { return Korv::DefaultMemoryManager(); }
    // The shared processor with so many workers, at most 5; without leave for parallel work it has none.
    Async::CAsyncProcessor& GetAsyncProcessor(int threadCount, bool isParallelAllowed) const;

    // Where the manager looks for a model's file.
    std::string GetModelPath(std::string_view fileName) const;
    // Takes the models from another folder, or from the usual one again when the path is empty. Those that were handed
    // out before must no longer be in use.
    void SetModelsFolder(std::string path);
    // Hands out the caller's classifier in place of a trained one, as tests and training do; null ends that. The
    // caller's heap, and an image classifier itself, must last until then.
    void SubstituteClassifier(std::string_view group, std::string_view name, Korv::CPtr<const IClassifier> classifier);
    void SubstituteRleImageClassifier(
        std::string_view group, std::string_view name, const CImageClassifier* classifier);

private:
    mutable std::recursive_mutex lock;
    std::string modelsFolder;
    // Never run, only shared from.
    std::map<std::string, std::shared_ptr<const DnnTools::CDnnWrapper>, std::less<>> loadedNetworks;
    // These go by file name too.
    std::map<std::string, Korv::CPtr<const IClassifier>> loadedClassifiers;
    std::map<std::string, Korv::CPtr<const IClassifier>> substitutes;
    std::map<std::string, const CImageClassifier*> imageSubstitutes;

    CClassifiersManager() = default;
    std::shared_ptr<const DnnTools::CDnnWrapper> getLoadedNetwork(std::string_view modelName);
};

} // namespace Pagora
