#pragma once

#include "ObjectsExtraction/Src/Text/Lines/MarksAttacher.h"

namespace Pagora {

// Gives lines the punctuation beyond their ends, and the accents above and below their words.
void AttachPunctuation(CMarksAttacher& attacher);

} // namespace Pagora
