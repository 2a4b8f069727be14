#pragma once

#include "ObjectsExtraction/Src/Model/ModuleMemory.h"

#include <gtest/gtest.h>

namespace Pagora::Testing {

// The fixture for code inside the module: the test runs as the body of an interface method does, with the result heap,
// the pools and the heap of the call in place. Members of a derived fixture are made and destroyed inside the frame.
class CCallFrameTest : public ::testing::Test {
private:
    CModuleMemory memory;
    CApiCallFrame frame;
};

} // namespace Pagora::Testing
