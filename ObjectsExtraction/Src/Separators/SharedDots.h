#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"

namespace Pagora {

// Dots in a grid line up both ways. Where one orientation explains most of such a group's dots, the separators of the
// other that consist mainly of the same dots are deleted. Lines that merely cross all stay. Changes the dots' owners.
void ResolveSharedDots(CDottedSeparatorsList& horizontal, CDottedSeparatorsList& vertical);

} // namespace Pagora
