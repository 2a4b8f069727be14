/*
 * Implements the entry object, which makes parameter objects, applies the overrides to copies of
 * them and hands out sessions. One entry object may live at a time, and sessions find it through a
 * pointer at file scope in order to enter and leave its list. The factories first open a call
 * frame, then check what they must, and switch to the caller's memory just before they create the
 * result.
 */
#include "ObjectsExtraction/Src/Api/ObjectsExtraction.h"

#include "ObjectsExtraction/Src/Api/EffectiveParams.h"
#include "ObjectsExtraction/Src/Api/Session.h"
#include "ObjectsExtraction/Src/Api/ValidationServices.h"
#include "ObjectsExtraction/Src/Model/Params/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/LineFragmentsParams.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Model/Params/SeparatorsParams.h"
#include "ObjectsExtraction/Src/Model/Params/SkewedWordsBuilderingParams.h"

namespace Pagora {

namespace {

constexpr std::string_view InterfaceName = "IObjectsExtraction";

// Does not own the object. The constructor sets it and the destructor clears it.
CObjectsExtraction* current = nullptr;

template<class Params>
Korv::CPtr<Params> createDefault()
{
    // Locals are destroyed in reverse order, so the switch of memory is undone while the frame
    // still stands.
    const CApiCallFrame frame;
    const CCallerMemorySwitcher callerMemory;
    return Korv::MakeObject<Params>();
}

template<class Params>
Korv::CPtr<Params> createForScript(std::string_view methodName, TTextGraphicsType script)
{
    const CApiCall call(InterfaceName, methodName);
    // Unknown is refused even if IsSupported would accept it, since a new object needs a definite
    // script.
    call.Require(script != TTextGraphicsType::Unknown && IsSupported(script), 0);
    const CCallerMemorySwitcher callerMemory;
    return Korv::MakeObject<Params>(script);
}

template<class Interface>
Korv::CPtr<Interface> createEffective(const Interface* params)
{
    const CApiCallFrame frame;
    const CCallerMemorySwitcher callerMemory;
    // The overrides go into a clone, so the caller's object keeps its values.
    Korv::CPtr<Interface> effective = Korv::NotNull(params).Clone();
    ApplyOverrides(*effective);
    return effective;
}

} // namespace

CObjectsExtraction::CObjectsExtraction()
{
    // Checked before the pointer changes: if this throws, the destructor of the unfinished object
    // does not run, and the first entry object stays current.
    Korv::Assert(current == nullptr);
    current = this;
}

CObjectsExtraction::~CObjectsExtraction()
{
    // An exception that left the destructor would end the program, so sessions that are still
    // alive only cause a warning. The pointer is cleared in either case.
    try {
        Korv::Assert(sessions.empty());
    } catch (const Korv::CException& error) {
        error.Warning();
    }
    current = nullptr;
}

CObjectsExtraction& CObjectsExtraction::Current()
{
    return Korv::NotNull(current);
}

void CObjectsExtraction::AddSession(CObjectsExtractionSession& session)
{
    // A session is entered once; RemoveSession counts on it.
    Korv::Assert(std::find(sessions.begin(), sessions.end(), &session) == sessions.end());
    sessions.push_back(&session);
}

void CObjectsExtraction::RemoveSession(const CObjectsExtractionSession& session)
{
    // The erased count must be exactly 1: 0 would mean a session that never entered, 2 a double
    // entry.
    Korv::Assert(std::erase(sessions, &session) == 1);
    // Runs at each removal, also while other sessions are still in the list.
    DestroyModuleCaches();
}

Korv::CPtr<IObjectsExtractionSession> CObjectsExtraction::CreateObjectsExtractionSession(
    const IObjectsExtractionParams* params)
{
    const CApiCall call(InterfaceName, "CreateObjectsExtractionSession");
    // Comes before the loop, which dereferences the pointer.
    call.Require(CValidationServices().AreParamsValid(params), 0);
    const CCallerMemorySwitcher callerMemory;
    // The list is in order of creation, so the oldest session that fits is the one shared.
    for (CObjectsExtractionSession* session : sessions) {
        if (session->CanServe(*params))
            return session;
    }
    // Nothing is added to the list here, because the session's constructor enters itself.
    return Korv::MakeObject<CObjectsExtractionSession>(*params);
}

Korv::CPtr<IImagePreprocessingObjectsExtractionParams>
CObjectsExtraction::CreateImagePreprocessingObjectsExtractionParams()
{
    return createDefault<CImagePreprocessingObjectsExtractionParams>();
}

Korv::CPtr<IObjectsExtractionParams> CObjectsExtraction::CreateObjectsExtractionParams(TTextGraphicsType script)
{
    return createForScript<CObjectsExtractionParams>("CreateObjectsExtractionParams", script);
}

Korv::CPtr<ILineFragmentsBuilderingParams> CObjectsExtraction::CreateLineFragmentsBuilderingParams(
    TTextGraphicsType script)
{
    return createForScript<CLineFragmentsBuilderingParams>("CreateLineFragmentsBuilderingParams", script);
}

Korv::CPtr<ILineFragmentsFilteringParams> CObjectsExtraction::CreateLineFragmentsFilteringParams()
{
    return createDefault<CLineFragmentsFilteringParams>();
}

Korv::CPtr<IWhiteSeparatorsExtractionParams> CObjectsExtraction::CreateWhiteSeparatorsExtractionParams()
{
    return createDefault<CWhiteSeparatorsExtractionParams>();
}

Korv::CPtr<ISkewedWordsBuilderingParams> CObjectsExtraction::CreateSkewedWordsBuilderingParams()
{
    return createDefault<CSkewedWordsBuilderingParams>();
}

Korv::CPtr<IBlackSeparatorsBuilderingParams> CObjectsExtraction::CreateBlackSeparatorsBuilderingParams()
{
    return createDefault<CBlackSeparatorsBuilderingParams>();
}

Korv::CPtr<IObjectsExtractionParams> CObjectsExtraction::NormaliseParams(const IObjectsExtractionParams* params)
{
    return createEffective(params);
}

Korv::CPtr<IImagePreprocessingObjectsExtractionParams> CObjectsExtraction::NormaliseImagePreprocessingParams(
    const IImagePreprocessingObjectsExtractionParams* params)
{
    return createEffective(params);
}

Korv::CPtr<Korv::IObject> CObjectsExtraction::RunInModuleScope(IObjectCreator& creator)
{
    // The creator runs under the same frame and memory as the module's own factories, and both
    // last until it has returned.
    const CApiCallFrame frame;
    const CCallerMemorySwitcher callerMemory;
    return creator.Create();
}

Korv::CPtr<ISkewedWordsBuilderingParams> CObjectsExtraction::NormaliseSkewedWordsParams(
    const ISkewedWordsBuilderingParams* params)
{
    return createEffective(params);
}

} // namespace Pagora
