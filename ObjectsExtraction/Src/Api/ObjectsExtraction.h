#pragma once

#include "ObjectsExtraction/Inc/ObjectsExtraction.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"

namespace Pagora {

class CObjectsExtractionSession;

// The entry object. It owns the memory of all results, and knows the living sessions in order to reuse them.
class CObjectsExtraction : public IObjectsExtraction {
public:
    CObjectsExtraction();
    ~CObjectsExtraction() override;

    // The one that lives; without one, an internal error.
    static CObjectsExtraction& Current();

    void AddSession(CObjectsExtractionSession& session);
    void RemoveSession(const CObjectsExtractionSession& session);

    Korv::CPtr<IObjectsExtractionSession> CreateObjectsExtractionSession(
        const IObjectsExtractionParams* params) override;
    Korv::CPtr<IImagePreprocessingObjectsExtractionParams> CreateImagePreprocessingObjectsExtractionParams() override;
    Korv::CPtr<IObjectsExtractionParams> CreateObjectsExtractionParams(TTextGraphicsType script) override;
    Korv::CPtr<ILineFragmentsBuilderingParams> CreateLineFragmentsBuilderingParams(TTextGraphicsType script) override;
    Korv::CPtr<ILineFragmentsFilteringParams> CreateLineFragmentsFilteringParams() override;
    Korv::CPtr<IWhiteSeparatorsExtractionParams> CreateWhiteSeparatorsExtractionParams() override;
    Korv::CPtr<ISkewedWordsBuilderingParams> CreateSkewedWordsBuilderingParams() override;
    Korv::CPtr<IBlackSeparatorsBuilderingParams> CreateBlackSeparatorsBuilderingParams() override;
    Korv::CPtr<IObjectsExtractionParams> NormaliseParams(const IObjectsExtractionParams* params) override;
    Korv::CPtr<IImagePreprocessingObjectsExtractionParams> NormaliseImagePreprocessingParams(
        const IImagePreprocessingObjectsExtractionParams* params) override;
    Korv::CPtr<Korv::IObject> RunInModuleScope(IObjectCreator& creator) override;
    Korv::CPtr<ISkewedWordsBuilderingParams> NormaliseSkewedWordsParams(
        const ISkewedWordsBuilderingParams* params) override;

private:
    // In order of creation, and without references.
    std::vector<CObjectsExtractionSession*> sessions;
    CModuleMemory memory;
};

} // namespace Pagora
