/*
 * Ties a session's life to the entry object's list, which it joins when built and leaves when
 * destroyed, and decides whether another caller may share it.
 */
#include "ObjectsExtraction/Src/Api/Session.h"

#include "ObjectsExtraction/Src/Api/ObjectsExtraction.h"

namespace Pagora {

CObjectsExtractionSession::CObjectsExtractionSession(const IObjectsExtractionParams& params) : sessionParams(&params)
{
    CObjectsExtraction::Current().AddSession(*this);
}

CObjectsExtractionSession::~CObjectsExtractionSession()
{
    try {
        CObjectsExtraction::Current().RemoveSession(*this);
    } catch (const Korv::CException& error) {
        // The host has released the entry object first.
        error.Warning();
    }
}

bool CObjectsExtractionSession::CanServe(const IObjectsExtractionParams& callerParams) const
{
    // Heaps are compared by address but parameters by value, so a different object with equal
    // values fits.
    return (&memoryManager == &Korv::DefaultMemoryManager() || &memoryManager == &Korv::CurrentMemoryManager())
        && sessionParams->IsEqual(callerParams);
}

} // namespace Pagora
