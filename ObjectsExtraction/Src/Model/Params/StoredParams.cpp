#include "ObjectsExtraction/Src/Model/Params/StoredParams.h"

namespace Pagora {

// The stored form has room for any number of words, and leaves out the empty ones at the end.
void SerializeOptionWord(Korv::CArchive& archive, uint32_t& word, int optionCount)
{
    const int wordCount = archive.SerializeCount(word != 0 ? 1 : 0, sizeof(word));
    if (wordCount == 0) {
        word = 0;
        return;
    }
    archive.Serialize(word);
    archive.Check(word >> optionCount == 0);
    for (int i = 1; i < wordCount; ++i) {
        uint32_t laterWord = 0;
        archive.Serialize(laterWord);
        archive.Check(laterWord == 0);
    }
}

} // namespace Pagora
