// What the neural steps of the objects extractor share with one another and with extract-everything.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/Containers.h"
#include "Platform/Objects/ProbabilityImage.h"
#include "Platform/Objects/TextGraphicsType.h"

namespace Pagora {

// The kinds cut from the detection heads, which extract-everything leaves until the networks have ended.
bool IsHeadDependentProbabilityImage(TProbabilityImageType kind);

// The resolution that the networks are told: the image's own, unless the estimate from the page's words lies more
// than a fifth below it, or more than two fifths above it. Estimates above are trusted whole on pages of low
// resolution and on pages of mode code 3. An estimate of -1 is none.
int ChooseEstimatedResolution(int imageResolution, int estimate, int pageCodeB);

// Gives each fragment the components of which more than half lies inside it.
void AttachRasterComponents(CWordFragmentsList& fragments, const CRasterComponents& components);

// The detected fragments, shared, then copies of the classic fragments inside the page that are surely punctuation, or
// surely not text and outside what was detected, and last those of sure text outside it, unless these make up too much
// of the detected area in a script that is not CJK.
void MergeWithClassicWordFragments(TTextGraphicsType script, int pageCodeB, CWordFragmentsList& output,
    const CWordFragmentsList& detected, const CWordFragments& classicFragments, const CSRect& pageRect);

} // namespace Pagora
