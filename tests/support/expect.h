#pragma once
// GoogleTest helpers on top of the scripted Ui; for test programs only.
#include <gtest/gtest.h>

#include "compute/compute.h"
#include "support/scripted_ui.h"

namespace quorvel::testing {

// Runs one computation on the replies and checks it used every one of them.
inline Results Run(ScriptedUi& ui, Network& net) {
  Results results = Command1_Click(ui, net);
  EXPECT_EQ(ui.Unused(), 0u) << "replies left over";
  return results;
}

}  // namespace quorvel::testing
