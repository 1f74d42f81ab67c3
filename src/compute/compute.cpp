#include "compute/compute.h"

#include <cmath>
#include <new>

#include "adjust/adjustment.h"
#include "core/angles.h"
#include "core/fault.h"
#include "core/numbers.h"
#include "coords/coords.h"
#include "entry/entry.h"
#include "entry/texts.h"

namespace quorvel {

namespace {

// N must be a whole number of triangles that a central polygon can have and
// that memory can hold.
int ReadTriangleCount(const std::string& n1) {
  const auto value = ReadNumber(n1);
  if (!value || *value != std::trunc(*value) || *value < kMinTriangles || *value > kMaxTriangles) {
    throw Fault("计算中止：三角形的个数 N 必须是 " + std::to_string(kMinTriangles) + " 到 " +
                std::to_string(kMaxTriangles) + " 之间的整数，输入的是“" + n1 + "”。");
  }
  return static_cast<int>(*value);
}

// Which coordinate routine the starting data call for: looser than the
// starting case, each pair tested on its own.
StartingCase RoutineCase(const Network& net) {
  if (BIsKnown(net)) return StartingCase::OuterSide;
  if (CIsKnown(net)) return StartingCase::CentralSide;
  if (BIsNew(net) && CIsNew(net)) return StartingCase::Azimuth;
  return StartingCase::None;
}

// Copies what the network holds at `reached` into the record.
void Collect(const Network& net, Stage reached, int triangles_done, StartingCase routine, Results& r) {
  r.reached = reached;
  r.xa = net.xa1, r.ya = net.ya1, r.xb = net.xb1, r.yb = net.yb1, r.xc = net.xc1, r.yc = net.yc1;
  r.ta = net.ta1, r.qa = net.qa1, r.s1 = net.sa1;
  if (reached <= Stage::StartingData) return;
  r.starting = routine;
  r.case_text = net.shown.case_text;
  const int count = routine == StartingCase::Azimuth ? r.n + 1 : r.n;
  r.names.assign(net.na1.begin() + 1, net.na1.begin() + 1 + count);
  if (reached <= Stage::Names) return;

  for (int i = 1; i <= triangles_done; ++i) {
    TriangleResult t;
    t.a_typed = net.ta[i], t.b_typed = net.tb[i], t.c_typed = net.tc[i];
    // The observed angles converted again from the typed values (the
    // computation corrects a1, b1, c1 in place); the first stage moved each by -W/3.
    const double w = net.wt[i];
    t.w = 3600 * w;
    t.w_text = net.shown.w[i];
    t.v1 = -w / 3 * 3600;
    t.a = DmsToDeg(*net.ta[i].number());
    t.b = DmsToDeg(*net.tb[i].number());
    t.c = DmsToDeg(*net.tc[i].number());
    t.delta_a = net.ra[i];
    t.delta_b = net.rb[i];
    t.adjusted_a = net.a1[i], t.adjusted_b = net.b1[i], t.adjusted_c = net.c1[i];
    r.triangles.push_back(std::move(t));
  }
  if (reached <= Stage::Observations) return;

  r.w1 = net.w1, r.w2 = net.w2, r.mb = net.mb;
  r.w1_text = net.shown.w1, r.w2_text = net.shown.w2, r.mb_text = net.shown.mb;
  r.ncc = net.ncc, r.ncp = net.ncp, r.npp = net.npp;
  for (int i = 1; i <= triangles_done; ++i) {  // zero where the second stage was not reached
    auto& t = r.triangles[static_cast<std::size_t>(i - 1)];
    t.va = net.vc[3 * i - 2], t.vb = net.vc[3 * i - 1], t.vc = net.vc[3 * i];
  }
  if (reached <= Stage::Adjustment) return;

  r.inv_p = net.inv_p, r.mlogs = net.mlogs, r.m = net.m;
  r.inv_p_text = net.shown.inv_p, r.mlogs_text = net.shown.mlogs, r.m_text = net.shown.m;
  r.points = net.listed;
}

void KnownPoints(const Network& net, Results& r) {
  const auto& last = r.names.back();
  switch (r.starting) {
    case StartingCase::OuterSide:
      r.known = {{'A', last, *net.xa1.number(), *net.ya1.number()},
                 {'B', "B", *net.xb1.number(), *net.yb1.number()}};
      break;
    case StartingCase::CentralSide:
      r.known = {{'A', "A", *net.xa1.number(), *net.ya1.number()},
                 {'C', last, *net.xc1.number(), *net.yc1.number()}};
      break;
    case StartingCase::Azimuth:
      r.known = {{'A', last, *net.xa1.number(), *net.ya1.number()}};
      break;
    case StartingCase::None: break;
  }
}

struct Progress {
  Stage stage = Stage::TriangleCount;
  int triangles = 0;  // triangles whose misclosure step is done
  StartingCase routine = StartingCase::None;
};

// The stages in their order; `at` says how far they got when a fault stops them.
void RunStages(Ui& ui, Network& net, Results& r, Progress& at) {
  net.n1 = ui.InputBox(texts::NPrompt);
  r.n_text = net.n1;
  ui.SetText(Text9, "中心多边形有" + net.n1 + "个三角形");
  r.n = ReadTriangleCount(net.n1);
  at.stage = Stage::StartingData;
  SizeNetwork(net, r.n);
  net.ta1 = net.qa1 = net.sa1 = TypedValue();
  net.confirmation.clear();
  EnterStartingData(ui, net);
  at.routine = RoutineCase(net);

  at.stage = Stage::Names;
  EnterNames(ui, net);

  at.stage = Stage::Observations;
  for (int i = 1; i <= net.n(); ++i) {
    EnterTriangle(ui, net, i);
    TriangleStep(ui, net, i);
    at.triangles = i;
  }

  at.stage = Stage::Adjustment;
  CloseConditions(ui, net);
  SecondStage(net);
  AnglePrecision(ui, net);

  at.stage = Stage::Coordinates;
  switch (at.routine) {
    case StartingCase::OuterSide: Cam1(ui, net); break;
    case StartingCase::CentralSide: Cam2(ui, net); break;
    case StartingCase::Azimuth: Cam3(ui, net); break;
    case StartingCase::None: break;
  }
  at.stage = Stage::Complete;
}

}  // namespace

Results ComputeNetwork(Ui& ui, Network& net) {
  Results r;
  r.started = std::time(nullptr);
  Progress at;
  try {
    RunStages(ui, net, r, at);
  } catch (const Fault& fault) {
    r.fault = fault.what();
    ui.ReportError(r.fault);
  } catch (const std::bad_alloc&) {
    r.fault = "计算中止：内存不足。";
    ui.ReportError(r.fault);
  }
  r.complete = at.stage == Stage::Complete;
  Collect(net, at.stage, at.triangles, at.routine, r);
  if (r.complete) KnownPoints(net, r);
  return r;
}

}  // namespace quorvel
