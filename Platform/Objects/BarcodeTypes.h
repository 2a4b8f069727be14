#pragma once

#include "Platform/Korv/BitSet.h"

namespace Pagora {

// A set of the codes by which the engine knows barcode symbologies.
using CBarcodeTypeSet = Korv::CBitSet<128>;

} // namespace Pagora
