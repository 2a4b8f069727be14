/*
 * Stores or loads the white-separator values in one fixed order: the three ratios, then the option
 * word.
 */
#include "ObjectsExtraction/Src/Model/Params/SeparatorsParams.h"

namespace Pagora {

void CWhiteSeparatorsExtractionValues::Serialize(Korv::CArchive& archive, int)
{
    archive.Serialize(SeparatorLengthRatio);
    archive.Serialize(WhiteRectLengthRatio);
    archive.Serialize(FinderRatio);
    SerializeOptions(archive, Options);
}

} // namespace Pagora
