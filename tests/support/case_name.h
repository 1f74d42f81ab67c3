#pragma once
// The name GoogleTest gives a parameterised case: the case's own `name`,
// every character but an ASCII letter or digit made '_'. For
// INSTANTIATE_TEST_SUITE_P's last argument: testing::CaseName().
#include <cctype>
#include <string>

namespace quorvel::testing {

struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name;
    for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
  }
};

}  // namespace quorvel::testing
