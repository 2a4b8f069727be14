/*
 * Hashes shape keys and empties the cache when the models change, so verdicts of different models
 * never mix.
 */
#include "ObjectsExtraction/Src/Classifiers/ShapeResultsCache.h"

namespace Pagora {

// Resolution and component count are left out; shapes differing only there collide, but the key's
// equality still separates them.
size_t CShapeResultsCache::CShapeKeyHash::operator()(const CShapeKey& key) const noexcept
{
    constexpr size_t Multiplier = 1'000'003;
    size_t hash = 0;
    for (const int field : {key.Size.Width, key.Size.Height, key.Properties.BlackPixelCount,
             key.Properties.HorizontalStrokeCount, key.Properties.VerticalStrokeCount})
        hash = hash * Multiplier + field;
    return hash;
}

void CShapeResultsCache::serve(const CModels& models)
{
    results.clear();
    textModel = models.Text;
    punctuationModel = models.Punctuation;
}

} // namespace Pagora
