// The entry to the module, and the one header that a host needs.
//
//     const Korv::CLoadedModule module(Pagora::ModuleName);
//     const auto extraction = Korv::CreateObject<Pagora::IObjectsExtraction>(Pagora::ObjectsExtractionName);
//     const auto params = extraction->CreateObjectsExtractionParams(Pagora::TTextGraphicsType::Latin);
//     const auto session = extraction->CreateObjectsExtractionSession(extraction->NormaliseParams(params));
//     const auto objects = session->ExtractObjects(page, nullptr, nullptr, 0);
//     for (const Pagora::CWordFragment* word : *objects->GetHorzWordFragments()) ...
//
// One thread at a time may be inside the module. Results and page objects live in the entry object's memory without
// holding a reference to it, so release in this order: results, page objects and sessions; the entry object; parameters
// and whatever else the module made; the module. Errors are thrown as Korv::CException, and must be caught while the
// module is still loaded.
#pragma once

#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Inc/ObjectsExtractionSession.h"
#include "ObjectsExtraction/Inc/ObjectsExtractionValidationServices.h"
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Korv/LoadedModule.h"

namespace Pagora {

inline constexpr std::string_view ModuleName = "Pagora.ObjectsExtraction";
inline constexpr std::string_view ObjectsExtractionName = "Pagora.ObjectsExtraction";

// Code of the host that makes an object inside the module's call frame.
class IObjectCreator {
public:
    virtual Korv::CPtr<Korv::IObject> Create() = 0;

protected:
    ~IObjectCreator() = default;
};

// The factory of sessions and parameters. There is one at a time: creating the name again gives the living one.
// What it returns is made on the caller's current memory manager.
class IObjectsExtraction : public virtual Korv::IObject {
public:
    // The session keeps the parameters themselves, not a copy, and a living session with equal parameters is returned
    // again. Null, or an unsupported script or processing mode, is bad parameter 0.
    virtual Korv::CPtr<IObjectsExtractionSession> CreateObjectsExtractionSession(
        const IObjectsExtractionParams* params) = 0;

    // Parameters with their defaults. An unknown or unsupported script is bad parameter 0.
    virtual Korv::CPtr<IImagePreprocessingObjectsExtractionParams>
    CreateImagePreprocessingObjectsExtractionParams() = 0;
    virtual Korv::CPtr<IObjectsExtractionParams> CreateObjectsExtractionParams(TTextGraphicsType script) = 0;
    virtual Korv::CPtr<ILineFragmentsBuilderingParams> CreateLineFragmentsBuilderingParams(
        TTextGraphicsType script) = 0;
    virtual Korv::CPtr<ILineFragmentsFilteringParams> CreateLineFragmentsFilteringParams() = 0;
    virtual Korv::CPtr<IWhiteSeparatorsExtractionParams> CreateWhiteSeparatorsExtractionParams() = 0;
    virtual Korv::CPtr<ISkewedWordsBuilderingParams> CreateSkewedWordsBuilderingParams() = 0;
    virtual Korv::CPtr<IBlackSeparatorsBuilderingParams> CreateBlackSeparatorsBuilderingParams() = 0;

    // A copy in which the machine's settings and the host's task options override the caller's values. They reach
    // parameters in no other way. Null, or a setting with a meaningless value, is an internal error; a task option with
    // one raises ERR_TQ_FRAMEWORK_TASKOPTION_PARSE_ERROR.
    virtual Korv::CPtr<IObjectsExtractionParams> NormaliseParams(const IObjectsExtractionParams* params) = 0;
    virtual Korv::CPtr<IImagePreprocessingObjectsExtractionParams> NormaliseImagePreprocessingParams(
        const IImagePreprocessingObjectsExtractionParams* params) = 0;

    // Returns what the creator makes. The calls into the module that it makes share one per-call heap, while what it
    // allocates itself stays the caller's.
    virtual Korv::CPtr<Korv::IObject> RunInModuleScope(IObjectCreator& creator) = 0;

    // As NormaliseParams, for the mode of skewed words.
    virtual Korv::CPtr<ISkewedWordsBuilderingParams> NormaliseSkewedWordsParams(
        const ISkewedWordsBuilderingParams* params) = 0;
};

} // namespace Pagora
