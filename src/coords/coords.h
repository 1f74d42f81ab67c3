#pragma once
// Sides and coordinates: the weakest side's precision, the side chain by the
// sine rule, the azimuths, and the paced listing of the new points.
//
// Geometry: central point O, outer points Q0..Q(N-1) clockwise around it with
// A = Q0; triangle i has its distance angle A_i at Q(i-1), its forward angle
// B_i at Q(i) and its interval angle C_i at O. X is north, Y east, azimuths
// clockwise from +X in decimal degrees.
#include <string_view>
#include <utility>
#include <vector>

#include "core/network.h"
#include "core/ui.h"

namespace quorvel {

enum class StartingSide { Outer, Central };  // the chain starts at A-B (or Ta, Qa, S1) / at A-C

inline constexpr std::string_view PacingPrompt =
    "需要显示待定点的座标，第一次请输入一个不等于零的任意数，以后只须点击确定键，或者点击键输入键";

// Writes row 3 of e1 (the weight function of the weakest side) and solves it
// against the adjustment's normal equations: 1/P into Text13 (rounded at
// `decimals`), mlogS into Text14; both kept in the network.
void WeakestSidePrecision(Ui& ui, Network& net, StartingSide side, int decimals);

// S(1..N) from S(0) by the sine rule, for the outer or the central side case.
void SideChain(std::vector<double>& s, const Network& net, StartingSide side);

// 1/m of the weakest side into Text15.
void RelativeError(Ui& ui, Network& net);

// (length, azimuth) of the direction with north difference dx, east dy.
std::pair<double, double> AzimuthOf(double dx, double dy, double fa);

// The paced traverse of l legs from (xp0, yp0): before each point a dialog,
// then the point, which is kept in net.listed.
void ListPoints(Ui& ui, Network& net, int l, double xp0, double yp0, const std::vector<double>& s,
                const std::vector<double>& t);

// The three coordinate routines, one per starting case.
void Cam1(Ui& ui, Network& net);  // from the outer side A-B
void Cam2(Ui& ui, Network& net);  // from the central side A-C
void Cam3(Ui& ui, Network& net);  // from Ta, Qa and S1 at A

}  // namespace quorvel
