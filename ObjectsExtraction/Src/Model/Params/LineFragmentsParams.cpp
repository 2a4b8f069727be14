/*
 * Stores the parameters for building and filtering line fragments, and picks the building defaults
 * that suit a script.
 */
#include "ObjectsExtraction/Src/Model/Params/LineFragmentsParams.h"

namespace Pagora {

void CLineFragmentsBuilderingValues::Serialize(Korv::CArchive& archive, int)
{
    archive.Serialize(ShiftTolerance);
    archive.Serialize(GapToHeightRatio);
    archive.Serialize(EdgeShiftRatio);
    archive.Serialize(ThirdRatio);
    SerializeOptions(archive, Options);
}

CLineFragmentsBuilderingParams::CLineFragmentsBuilderingParams(TTextGraphicsType script)
{
    if (IsCjkTextGraphicsType(script)) {
        values.GapToHeightRatio = {7, 8};
        // Assigning replaces the whole set, so options not named here are off. Scripts that match
        // no branch keep the defaults of the header, with no option on.
        values.Options = {TOption::Unused, TOption::UseLineLengthInMerge, TOption::HieroglyphLineRules};
    } else if (script == TTextGraphicsType::Thai || script == TTextGraphicsType::Burmese) {
        values.Options = {TOption::LooseMarksGeometry};
    } else if (script == TTextGraphicsType::Arabic) {
        values.Options = {TOption::FarMarksGeometry};
    }
}

void CLineFragmentsFilteringValues::Serialize(Korv::CArchive& archive, int)
{
    SerializeOptions(archive, Options);
}

} // namespace Pagora
