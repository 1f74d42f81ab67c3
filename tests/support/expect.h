#pragma once
// GoogleTest helpers on top of the scripted Ui; for test programs only.
#include <gtest/gtest.h>

#include "compute/compute.h"
#include "support/scripted_ui.h"

#include <string>
#include <vector>

namespace quorvel::testing {

// One computation on a fresh Network, whether it completes or stops: the Ui
// that saw it and the results record it left.
struct Computation {
  ScriptedUi ui;
  Results results;
};

inline Computation Compute(const std::vector<std::string>& replies) {
  Computation run{ScriptedUi(replies), Results{}};
  Network net;
  run.results = ComputeNetwork(run.ui, net);
  return run;
}

// Runs one computation on the replies and checks it used every one of them.
inline Results Run(ScriptedUi& ui, Network& net) {
  Results results = ComputeNetwork(ui, net);
  EXPECT_EQ(ui.Unused(), 0u) << "replies left over";
  return results;
}

}  // namespace quorvel::testing
