#pragma once

#include "ObjectsExtraction/Inc/ObjectsExtraction.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {

// The fixture for tests that use the module as a host does: it is loaded afresh, and has a session for Latin pages.
// The members are in the order that lets them be released safely, after the test's own variables.
//
// Such tests belong in Tests/ObjectsExtraction/Api and include only public headers. A program that links the module's
// inner code has the module's class names registered already, and cannot load it.
class CModuleTest : public ::testing::Test {
protected:
    Korv::CLoadedModule module{ModuleName};
    Korv::CPtr<IObjectsExtraction> extraction = Korv::CreateObject<IObjectsExtraction>(ObjectsExtractionName);
    Korv::CPtr<IObjectsExtractionParams> params = extraction->CreateObjectsExtractionParams(TTextGraphicsType::Latin);
    Korv::CPtr<IObjectsExtractionSession> session = extraction->CreateObjectsExtractionSession(params);
};

// Matches a function whose call is refused for a bad parameter.
inline auto RaisesBadParam(std::string method, int number, std::string interface = "IObjectsExtractionSession")
{
    using namespace ::testing;
    return Throws<Korv::CCheckException>(
        AllOf(Property(&Korv::CCheckException::Id, "ERR_PG__OBJECTS_EXTRACTION__BAD_PARAM_CALL"),
            Property(&Korv::CCheckException::Params, ElementsAre(interface, method, std::to_string(number)))));
}

} // namespace Pagora::Testing
