#pragma once

#include "support/ControllerRig.h"

#include <gtest/gtest.h>

namespace qlm::test {

// The rig as a GoogleTest fixture.
struct ControllerFixture : ::testing::Test, ControllerRig {};

} // namespace qlm::test
