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

void CObjectsExtractionValues::SetTextGraphicsType(TTextGraphicsType script)
{
    TextGraphicsType = script;
    Options.Set(TOption::ExtractVertHorzWordsSeparately,
        script == TTextGraphicsType::Unknown || !IsCjkTextGraphicsType(script));
}

void CObjectsExtractionValues::Serialize(Korv::CArchive& archive, int version)
{
    SerializeAsSmallValue(archive, TextGraphicsType);
    if (archive.IsLoading()) {
        // A code that names no script at all comes from damaged data, and is refused as such: the script test would
        // take it for a fault of the module.
        archive.Check(
            TTextGraphicsType::Unknown <= TextGraphicsType && TextGraphicsType <= TTextGraphicsType::Universal);
        // The stored options that follow replace the derived one.
        SetTextGraphicsType(TextGraphicsType);
    }
    SerializeAsSmallValue(archive, InfoProcessingMode);
    SerializeOptions(archive, Options);
    if (version > 0)
        archive.Serialize(LowMemoryMode);
    else
        LowMemoryMode = false;
}

} // namespace Pagora
