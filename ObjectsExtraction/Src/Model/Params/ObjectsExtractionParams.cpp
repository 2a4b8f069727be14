#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"

#include "Platform/Korv/Factory.h"
#include "Platform/Services/ValidationServices.h"

namespace Pagora {

namespace {

Korv::CPtr<Tessary::IValidationServices> validationServices()
{
    return Korv::CreateObject<Tessary::IValidationServices>(Tessary::ValidationServicesName);
}

} // namespace

bool IsSupported(TTextGraphicsType script)
{
    return validationServices()->IsTextGraphicsTypeSupported(static_cast<int>(script));
}

bool IsSupported(TInfoProcessingMode mode)
{
    return validationServices()->IsInfoProcessingModeSupported(static_cast<int>(mode));
}

bool CObjectsExtractionValues::IsValid() const
{
    return IsSupported(TextGraphicsType) && IsSupported(InfoProcessingMode);
}

void CObjectsExtractionValues::Serialize(Korv::CArchive& archive, int version)
{
    SerializeAsSmallValue(archive, TextGraphicsType);
    SerializeAsSmallValue(archive, InfoProcessingMode);
    SerializeOptions(archive, Options);
    if (version > 0)
        archive.Serialize(LowMemoryMode);
    else
        LowMemoryMode = false;
}

void CObjectsExtractionParams::SetTextGraphicsType(TTextGraphicsType script)
{
    values.TextGraphicsType = script;
    SetExtractVertHorzWordsSeparately(script == TTextGraphicsType::Unknown || !IsCjkTextGraphicsType(script));
}

} // namespace Pagora
