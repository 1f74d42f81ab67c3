// The layers of src/ point down: core/ includes nothing of the project outside
// itself; entry/, adjust/ and coords/ include core/ and themselves; compute/
// includes those; analysis/ includes core/ and compute/; files/ stands on
// nothing of the project, nor does standard/; record/ stands on core/ and
// files/, fieldbook/ on core/, entry/ and standard/, report/ on compute/,
// analysis/ and standard/, export/ on report/, session/ on those; none of them
// includes a front end or Qt, and layout/ stands alone. The check runs on the
// real tree, and on copies with one bad include each to show that it would
// catch it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "layering.h"

namespace quorvel::layering {
namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += "\n  " + line;
  return text;
}

TEST(Layering, EveryIncludeOfTheComputationPointsDown) {
  const auto found = Violations(QUORVEL_SRC_DIR);
  EXPECT_TRUE(found.empty()) << "src/ breaks the layering:" << Joined(found);
}

// A scratch copy of src/ in the test's temporary folder.
class Copy : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named for this run too: two builds' tests may run at once on one machine.
    root_ = fs::path(::testing::TempDir()) /
            ("quorvel_layering_" + std::string(info->name()) + "_" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(QUORVEL_SRC_DIR, root_ / "src", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path src() const { return root_ / "src"; }

  // Adds a line at the top of src/<file>.
  void Prepend(const std::string& file, const std::string& line) {
    const fs::path path = src() / file;
    std::string text;
    {
      std::ifstream in(path);
      ASSERT_TRUE(in) << path;
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(path) << line << "\n" << text;
  }

  // The copy breaks the rule at exactly one place, at the added line.
  void ExpectOneBreach(const std::string& file, const std::string& words) {
    const auto found = Violations(src());
    ASSERT_EQ(found.size(), 1u) << Joined(found);
    EXPECT_TRUE(found[0].starts_with(file + ":1: ")) << found[0];
    EXPECT_NE(found[0].find(words), std::string::npos) << found[0];
  }

 private:
  fs::path root_;
};

TEST_F(Copy, AsItIsKeepsTheRule) { EXPECT_TRUE(Violations(src()).empty()) << Joined(Violations(src())); }

TEST_F(Copy, CoreIncludingAFrontEndIsCaught) {
  Prepend("core/network.h", "#include \"console/console_ui.h\"");
  ExpectOneBreach("core/network.h", "console/");
}

TEST_F(Copy, CoreIncludingALayerAboveIsCaught) {
  Prepend("core/numbers.cpp", "#include \"entry/entry.h\"");
  ExpectOneBreach("core/numbers.cpp", "entry/");
}

TEST_F(Copy, CoreIncludingTheTestsIsCaught) {
  Prepend("core/fault.cpp", "#include \"../../tests/support/scripted_ui.h\"");
  ExpectOneBreach("core/fault.cpp", "outside src/");
}

TEST_F(Copy, EntryIncludingTheAdjustmentIsCaught) {
  Prepend("entry/entry.h", "#include \"adjust/adjustment.h\"");
  ExpectOneBreach("entry/entry.h", "adjust/");
}

TEST_F(Copy, CoordsIncludingEntryIsCaught) {
  Prepend("coords/routines.cpp", "#include <entry/texts.h>");
  ExpectOneBreach("coords/routines.cpp", "entry/");
}

TEST_F(Copy, AdjustIncludingQtIsCaught) {
  Prepend("adjust/corrections.cpp", "#include <QString>");
  ExpectOneBreach("adjust/corrections.cpp", "Qt");
}

TEST_F(Copy, ComputeIncludingTheWindowIsCaught) {
  Prepend("compute/compute.cpp", "#include \"qt/form1.h\"");
  ExpectOneBreach("compute/compute.cpp", "qt/");
}

// record/ and report/ sit above compute, whether or not they are there yet.
TEST_F(Copy, ComputeIncludingRecordOrReportIsCaught) {
  Prepend("compute/results.h", "#include \"record/replies_file.h\"");
  ExpectOneBreach("compute/results.h", "record/");
}

TEST_F(Copy, ComputeIncludingReportIsCaught) {
  Prepend("compute/compute.h", "#  include \"report/report.h\"");
  ExpectOneBreach("compute/compute.h", "report/");
}

// The session is below every front end, and the replies file below the report.
TEST_F(Copy, SessionIncludingAFrontEndIsCaught) {
  Prepend("session/session.cpp", "#include \"qt/form1.h\"");
  ExpectOneBreach("session/session.cpp", "qt/");
}

TEST_F(Copy, RecordIncludingTheReportIsCaught) {
  Prepend("record/journal.h", "#include \"report/report.h\"");
  ExpectOneBreach("record/journal.h", "report/");
}

// The field book stops at its record: the file it came from, the journal, the
// computation it answers and the session are all above it.
TEST_F(Copy, TheFieldBookReachingAboveItsRecordIsCaught) {
  const struct {
    const char* include;
    const char* layer;
  } cases[] = {{"compute/compute.h", "compute/"}, {"record/replies_file.h", "record/"},
               {"files/files.h", "files/"},     {"session/session.h", "session/"},
               {"report/report.h", "report/"},  {"coords/coords.h", "coords/"}};
  const fs::path path = src() / "fieldbook/replies.cpp";
  std::string original;
  {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.include);
    std::ofstream(path) << "#include \"" << c.include << "\"\n" << original;
    ExpectOneBreach("fieldbook/replies.cpp", c.layer);
  }
}

// files/ is the bottom of the writing side: it knows nothing of the replies
// or the network, and the computation does not reach down into it.
TEST_F(Copy, FilesIncludingTheProjectIsCaught) {
  Prepend("files/files.cpp", "#include \"core/fault.h\"");
  ExpectOneBreach("files/files.cpp", "core/");
}

TEST_F(Copy, ComputeIncludingFilesIsCaught) {
  Prepend("compute/compute.cpp", "#include \"files/files.h\"");
  ExpectOneBreach("compute/compute.cpp", "files/");
}

// The exchange files stand on the report (its grades and the plot's layout);
// the report does not reach up into them, nor they into the session.
TEST_F(Copy, TheReportIncludingTheExchangeFilesIsCaught) {
  Prepend("report/html.cpp", "#include \"export/export.h\"");
  ExpectOneBreach("report/html.cpp", "export/");
}

TEST_F(Copy, TheExchangeFilesIncludingTheSessionIsCaught) {
  Prepend("export/dxf.cpp", "#include \"session/session.h\"");
  ExpectOneBreach("export/dxf.cpp", "session/");
}

// analysis/ stands on compute and core: not on the report that words it, not
// on the coordinate routines (it follows their traverse on its own), and
// compute does not reach up into it.
TEST_F(Copy, AnalysisIncludingTheReportIsCaught) {
  Prepend("analysis/analysis.cpp", "#include \"report/report.h\"");
  ExpectOneBreach("analysis/analysis.cpp", "report/");
}

TEST_F(Copy, AnalysisIncludingTheCoordinateRoutinesIsCaught) {
  Prepend("analysis/point_precision.cpp", "#include \"coords/coords.h\"");
  ExpectOneBreach("analysis/point_precision.cpp", "coords/");
}

TEST_F(Copy, ComputeIncludingTheAnalysisIsCaught) {
  Prepend("compute/compute.cpp", "#include \"analysis/analysis.h\"");
  ExpectOneBreach("compute/compute.cpp", "analysis/");
}

// The standard's tables stand on nothing of the project, so that every layer
// that judges by a grade may include them.
TEST_F(Copy, StandardIncludingTheProjectIsCaught) {
  Prepend("standard/standard.cpp", "#include \"core/numbers.h\"");
  ExpectOneBreach("standard/standard.cpp", "core/");
}

TEST_F(Copy, ALowerCaseQtHeaderIsCaught) {
  Prepend("coords/coords.h", "#include <qglobal.h>");
  ExpectOneBreach("coords/coords.h", "Qt");
}

TEST_F(Copy, AMissingLayerFolderIsCaught) {
  fs::remove_all(src() / "adjust");
  const auto found = Violations(src());
  ASSERT_EQ(found.size(), 1u) << Joined(found);
  EXPECT_EQ(found[0], "adjust/: the folder is missing");
}

// What the rule allows: a layer's own files by a relative name, the layers
// below, the standard library, and a comment that mentions a front end.
TEST_F(Copy, AllowedIncludesPass) {
  Prepend("core/network.h", "#include \"typed_value.h\"");
  Prepend("entry/texts.h", "#include \"entry/entry.h\"");
  Prepend("coords/side_chain.cpp", "#include <cmath>");
  Prepend("compute/compute.cpp", "#include \"coords/coords.h\"\n#include \"entry/texts.h\"\n#include \"adjust/adjustment.h\"");
  Prepend("compute/results.h", "// #include \"console/console_ui.h\" would break the layering");
  Prepend("fieldbook/checks.cpp", "#include \"standard/standard.h\"");
  Prepend("report/html.cpp", "#include \"standard/standard.h\"");
  EXPECT_TRUE(Violations(src()).empty()) << Joined(Violations(src()));
}

}  // namespace
}  // namespace quorvel::layering
