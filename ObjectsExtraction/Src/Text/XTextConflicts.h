// Raster fragments that the born-digital words of the page show to be no words of the orientation being built.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Pagora {

// Takes out of the list, in order, the fragments that span several lines of the words, and those that lie inside a word
// that runs the other way.
CWordFragmentsList SplitOffXTextConflicts(
    const CXTextWords& words, TOrientation orientation, CWordFragmentsList& fragments);

// Whether the words that lie wholly inside the rectangle share one line. So they do, for lack of evidence, when the
// line height is -1.
bool AreInnerXWordsOnOneLine(const CXTextWords& words, const CSRect& rect, TOrientation orientation, int lineHeight);

} // namespace Pagora
