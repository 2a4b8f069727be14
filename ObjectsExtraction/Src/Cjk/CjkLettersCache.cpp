/*
 * Looks up the letters for a sequence of components and a resolution by a linear search, and on a
 * miss builds and stores them.
 */
#include "ObjectsExtraction/Src/Cjk/CjkLettersCache.h"

#include "ObjectsExtraction/Src/Cjk/CjkLettersBuilder.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"

namespace Pagora {

namespace {

CModuleCache<CCjkLettersCache> instance;

} // namespace

CCjkLettersCache& CCjkLettersCache::GetInstance()
{
    return instance.Get();
}

const CWordFragments& CCjkLettersCache::GetLetters(std::span<const CRasterComponent* const> components, int resolution)
{
    for (const CEntry& entry : entries) {
        if (entry.Resolution == resolution
            && std::equal(components.begin(), components.end(), entry.Components.begin(), entry.Components.end()))
            return *entry.Letters;
    }

    // Must precede the building, so that the stored letters are created on this heap and can
    // outlive the call.
    const CResultHeapSwitcher resultHeap;
    CWordFragmentsList letters;
    for (const CRasterComponent* component : components)
        letters.AddLast(CreateWordFragmentNodeFromComponent(*component, TOrientation::Horizontal));
    // The options are fixed here; if they varied, they would have to be part of the key.
    CCjkLettersBuilder(resolution, {.Merge = true}).Run(letters);
    entries.push_back({resolution, {components.begin(), components.end()}, CWordFragments::CreateFromList(letters)});
    // The entry holds the letters by pointer, so the reference survives later growth of the
    // vector.
    return *entries.back().Letters;
}

} // namespace Pagora
