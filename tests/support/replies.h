#pragma once
// The reply script of a whole computation, built from the values a surveyor
// types: every test, the fuzzer and the benchmark build their scripts here.
// No GoogleTest here.
#include <string>
#include <vector>

namespace quorvel::testing {

// The replies of one confirmed value: the value typed and its confirmation,
// and for every re-entry the new value and the next confirmation. A value
// given as a text is typed once and confirmed with Enter (the empty reply).
class Value {
 public:
  Value() : Value(std::string()) {}
  Value(const char* typed) : Value(std::string(typed)) {}
  Value(std::string typed) : replies_{std::move(typed), ""} {}

  // These replies exactly, in this order: Exactly({"1000", "0", "1100", ""})
  // types 1000, rejects it with 0, types 1100 and confirms it.
  static Value Exactly(std::vector<std::string> replies);

  const std::vector<std::string>& replies() const { return replies_; }
  // The value typed last, the one the computation keeps.
  const std::string& typed() const;

 private:
  std::vector<std::string> replies_;
};

// The distance, forward and interval angle of one triangle, ddd.mmss as typed.
struct Angles {
  Value a, b, c;
};

struct Entry {
  std::string n{};
  Value xa{}, ya{}, xb = "0", yb = "0", xc = "0", yc = "0";
  Value ta{}, qa{}, s1{};  // asked only when B and C are both new points
  std::vector<std::string> names{};
  std::vector<Angles> triangles{};
  std::vector<std::string> pacing{};  // replies to the listing's dialogs
};

// B and C both new points (all four coordinates read as zero): the azimuth
// case, which asks Ta, Qa and S1.
bool AzimuthCase(const Entry& e);

// Every reply of the computation, from N to the last listing dialog.
std::vector<std::string> Replies(const Entry& e);

// count names: prefix1, prefix2, ...
std::vector<std::string> Numbered(const std::string& prefix, int count);

// count empty replies: Enter on every listing dialog.
std::vector<std::string> Blanks(int count);

}  // namespace quorvel::testing
