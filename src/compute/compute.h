#pragma once
// One whole computation of one central polygon, from the N dialog to the
// last listed point, and the results record it leaves: what the compute
// command (计 算, the windows' Command1_Click, through the session) runs.
#include "compute/results.h"
#include "core/network.h"
#include "core/ui.h"

namespace quorvel {

inline constexpr int kMinTriangles = 3;
inline constexpr int kMaxTriangles = 100000;

// Runs one whole computation of the network. A fault stops it at once and is reported through
// ui.ReportError; the fields keep what was written and the program goes on.
// The record says what was found, and after a fault how far it got.
Results ComputeNetwork(Ui& ui, Network& net);

}  // namespace quorvel
