// The kinds that need the page's detection context and the outputs of the networks' heads. The module does not yet
// make that context or run the heads, so each of these is an internal error: a host that asks for them learns so at
// once instead of getting an empty result.
#pragma once

#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

class CObjectDetectionHeadsResults;
struct CObjectsDetectionContext;

[[noreturn]] const CWordFragments* DetectTextWithNetwork(TOrientation orientation);
[[noreturn]] const CWordFragments* DetectTextLines(TOrientation orientation);
[[noreturn]] const CWordFragments* DetectHandwritingAndSignatures();
[[noreturn]] const CCheckmarks* DetectCheckmarksWithNetwork();
[[noreturn]] const CProbabilityImage* CalculateProbabilityImage(TProbabilityImageType kind);
[[noreturn]] void ExtractAllWithNetworks(const CExtractAllOptions& options, int threadCount);
// The detection context of the page, made the first time that it is needed.
[[noreturn]] const CObjectsDetectionContext& EnsureObjectsDetectionContext();
// The outputs of the detection heads on the page, computed the first time that they are needed.
[[noreturn]] const CObjectDetectionHeadsResults& EnsureHeadsResults();
// Whether the detection context of the page lists regions for the networks to look at.
[[noreturn]] bool PageHasDetectionRegions();
// The separators that a network finds in the detection regions of the page.
[[noreturn]] void DetectBlackSeparatorsWithNetwork(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical);

} // namespace Pagora
