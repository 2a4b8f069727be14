// Every kind of page object, each with its result container.
#pragma once

#include "Platform/Objects/Areas.h"
#include "Platform/Objects/Barcode.h"
#include "Platform/Objects/LineFragment.h"
#include "Platform/Objects/Marks.h"
#include "Platform/Objects/RasterComponent.h"
#include "Platform/Objects/Separators.h"
#include "Platform/Objects/SkewedWordFragment.h"
#include "Platform/Objects/WordFragment.h"
#include "Platform/Objects/XPageObjects.h"
