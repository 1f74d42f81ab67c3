// quorvel-report-tool: one computation from a replies file (or a network made
// to order), then its report and its points written as the front ends write
// them. For looking at reports in a browser and for the screenshot script.
//
//   quorvel-report-tool (REPLIES | --generate outer|central|azimuth N [--seed S]
//                        [--blunder TRIANGLE ANGLE SECONDS])
//                       [--html FILE] [--csv FILE] [--grade G] [--version V] [--started UNIX-TIME]
//
// REPLIES is a terminal session file: line 1 the compute command, then the replies.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "report/report.h"
#include "support.h"

namespace {

int Usage() {
  std::cerr << "usage: quorvel-report-tool (REPLIES | --generate outer|central|azimuth N [--seed S] "
               "[--blunder TRIANGLE A|B|C SECONDS]) [--html FILE] [--csv FILE] [--grade G] [--version V] "
               "[--started UNIX-TIME]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string replies_file, html, csv, version = QUORVEL_VERSION;
  std::optional<Grade> grade;
  std::optional<std::time_t> started;
  std::optional<report_test::NetworkSpec> spec;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto next = [&]() -> const std::string& {
      if (i + 1 >= args.size()) std::exit(Usage());
      return args[++i];
    };
    if (args[i] == "--html") {
      html = next();
    } else if (args[i] == "--csv") {
      csv = next();
    } else if (args[i] == "--version") {
      version = next();
    } else if (args[i] == "--started") {
      started = static_cast<std::time_t>(std::stoll(next()));
    } else if (args[i] == "--grade") {
      grade = GradeFromName(next());
      if (!grade) {
        std::cerr << "quorvel-report-tool: 等级必须是 二等 三等 四等 一级 二级 之一\n";
        return 2;
      }
    } else if (args[i] == "--generate") {
      spec.emplace();
      const std::string which = next();
      spec->start = which == "outer"     ? report_test::Case::Outer
                    : which == "central" ? report_test::Case::Central
                    : which == "azimuth" ? report_test::Case::Azimuth
                                         : (std::exit(Usage()), report_test::Case::Outer);
      spec->n = std::stoi(next());
    } else if (args[i] == "--seed" && spec) {
      spec->seed = static_cast<unsigned>(std::stoul(next()));
    } else if (args[i] == "--blunder" && spec) {
      const int triangle = std::stoi(next());
      const char angle = next().at(0);
      spec->blunders.push_back({triangle, angle, std::stod(next())});
    } else if (replies_file.empty() && args[i].rfind("--", 0) != 0) {
      replies_file = args[i];
    } else {
      return Usage();
    }
  }
  if (replies_file.empty() == !spec) return Usage();

  report_test::Computation run = report_test::Compute(spec ? report_test::Replies(*spec)
                                                   : report_test::RepliesFromFile(replies_file));
  if (!run.results.complete) {
    std::cerr << "quorvel-report-tool: 计算没有完成：" << run.results.fault << "\n";
    return 1;
  }
  if (started) run.results.started = *started;
  int status = 0;
  if (!html.empty()) {
    if (const auto error = WriteFileReplacing(html, ReportHtml(run.results, grade, version))) {
      std::cerr << *error << "\n";
      status = 1;
    }
  }
  if (!csv.empty()) {
    if (const auto error = WriteFileReplacing(csv, PointsCsv(run.results))) {
      std::cerr << *error << "\n";
      status = 1;
    }
  }
  return status;
}
