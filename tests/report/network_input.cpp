// quorvel-network-input: the terminal front end's standard input for one
// computation of a network made to order (the tests' generator), for
// looking at reports of any size:
//
//   quorvel-network-input outer|central|azimuth N [--seed S] [--noise SECONDS]
//                         [--blunder TRIANGLE A|B|C SECONDS]...
//   quorvel-network-input outer 12 --blunder 5 B 10 | quorvel-console --report r.html
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "support/console_runner.h"
#include "support/networks.h"
#include "support/replies.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: quorvel-network-input outer|central|azimuth N [--seed S] [--noise SECONDS] "
               "[--blunder TRIANGLE A|B|C SECONDS]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return Usage();
  testing::NetworkSpec spec;
  if (args[0] == "outer") {
    spec.start = StartingCase::OuterSide;
  } else if (args[0] == "central") {
    spec.start = StartingCase::CentralSide;
  } else if (args[0] == "azimuth") {
    spec.start = StartingCase::Azimuth;
  } else {
    return Usage();
  }
  try {
    spec.n = std::stoi(args[1]);
    for (std::size_t i = 2; i < args.size(); ++i) {
      const auto left = args.size() - i - 1;
      if (args[i] == "--seed" && left >= 1) {
        spec.seed = static_cast<unsigned>(std::stoul(args[++i]));
      } else if (args[i] == "--noise" && left >= 1) {
        spec.noise = std::stod(args[++i]);
      } else if (args[i] == "--blunder" && left >= 3) {
        testing::Blunder b;
        b.triangle = std::stoi(args[++i]);
        b.angle = args[++i].at(0);
        b.seconds = std::stod(args[++i]);
        if (b.triangle < 1 || b.triangle > spec.n || (b.angle != 'A' && b.angle != 'B' && b.angle != 'C'))
          return Usage();
        spec.blunders.push_back(b);
      } else {
        return Usage();
      }
    }
  } catch (const std::exception&) {
    return Usage();
  }
  if (spec.n < 3 || spec.n > 100000) return Usage();
  const std::string input = testing::ComputeOnce(testing::Replies(testing::MadeToOrder(spec).entry));
  std::fwrite(input.data(), 1, input.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
