// Rates gradient separators by how strong the change of tone under them is.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/GradientRleImage.h"

namespace Pagora {

// The scale on which the strengths of a page are judged, in gray levels.
struct CGradientStrengths {
    // An edge that is no stronger is noise.
    int Low = 0;
    int Typical = 0;
};

// Sets the strength of each separator to the mean over the stroke pixels under it, and sorts the list by top. `scale`
// leads from the separators' frame to the image's.
void MeasureGradientStrengths(
    const CGradientRleImage& image, Korv::rational scale, CGradientSeparatorsList& separators);

// Lowers the quality of the separators that are faint for their page, and of those without a strength. Born-digital
// ones keep theirs. The measured come first, then the born-digital, then the rest.
// `pageLength` is the extent of the page along the separators.
void ScoreGradientSeparators(const CGradientStrengths& strengths, int pageLength, CGradientSeparatorsList& separators);

} // namespace Pagora
