// The optional stages for marks that are neither words nor ordinary punctuation.
#pragma once

#include "ObjectsExtraction/Src/Text/Lines/MarksAttacher.h"

namespace Pagora {

// Long thin dashes just below a line and between its words: blanks to fill in.
void AttachUnderscores(CMarksAttacher& attacher);

// These two are for horizontal lines, and an internal error without the hieroglyph rules.
// Small items stacked in a column, the digits of a hieroglyph's code, join the line beside them as a whole.
void AttachDigitGroups(CMarksAttacher& attacher);
// Bars as long as a character join the line that ends before them.
void AttachHyphens(CMarksAttacher& attacher);

} // namespace Pagora
