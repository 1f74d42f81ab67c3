// The session's commands, once for every front end: the journal of each
// computation, F5, a replies file opened, the replies and the report saved,
// and the chosen grade. Driven through the scripted Ui, in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "entry/texts.h"
#include "export/export.h"
#include "record/journal.h"
#include "record/replies_file.h"
#include "report/report.h"
#include "session/session.h"
#include "session/texts.h"
#include "support/files.h"
#include "support/networks.h"
#include "support/replies.h"
#include "support/scripted_ui.h"

namespace quorvel::session_test {
namespace {

using testing::Op;
using testing::ReadBytes;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::WriteBytes;

using Clock = std::chrono::system_clock;
// Fixture's clock always returns this instant, so every journal name below can be computed with
// TimestampedFileName or FileTimestamp, and two computations in one fixture share a start time.
const Clock::time_point kStart = Clock::from_time_t(1'797'000'000);  // 2026-12-12

// A path's text in UTF-8, on every system.
std::string Utf8(const std::filesystem::path& path) {
  // u8string always yields UTF-8 as char8_t; copying it byte by byte into std::string keeps those
  // bytes, whereas path::string() may use the system's narrow encoding.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The replies a person would type for the worked example, one per dialog, in order; the outer-side
// starting case unless another is asked for.
std::vector<std::string> Worked(StartingCase starting = StartingCase::OuterSide) {
  return testing::Replies(testing::WorkedExample(starting));
}

// A session keeping its journal in `folder`, at a fixed time, its messages
// collected.
struct Fixture {
  // The clock is pinned to kStart so file names are predictable, messages go into told so a test
  // can count them, and the version string is the one the report expectations pass to ReportHtml.
  explicit Fixture(const std::filesystem::path& folder, GradeStore grades = {}) {
    SessionSetup setup;
    setup.journal_folder = folder;
    setup.sync_journal = false;
    setup.clock = [] { return kStart; };
    // The lambda captures this, so a Fixture must stay where it was built: a copy or a move would
    // still send messages to the old object's told.
    setup.tell = [this](std::string_view message) { told.emplace_back(message); };
    setup.grades = std::move(grades);
    setup.version = "9.9.9";
    session.emplace(std::move(setup));
  }
  std::vector<std::string> told;
  // Held in an optional so the Session can be built in the constructor body from a setup filled in
  // there; told is declared first, so it exists before any message can arrive.
  std::optional<Session> session;
};

// Every dialog answered by its suggestion: Enter on whatever is offered.
ScriptedUi Accepting(std::vector<std::string>* suggestions) {
  // Each dialog gets its suggestion back unchanged, and every suggestion is recorded in order, so
  // a test can compare what was offered with the replies it expects.
  return ScriptedUi([suggestions](std::string_view, std::string_view suggested) {
    suggestions->emplace_back(suggested);
    return std::string(suggested);
  });
}

// Drops the prompts and keeps the replies in order, so they compare with a plain list such as
// Worked().
std::vector<std::string> RepliesIn(const std::vector<RecordedReply>& replies) {
  std::vector<std::string> out;
  for (const RecordedReply& r : replies) out.push_back(r.reply);
  return out;
}

// Keeps only entries whose kind is not '?', so two runs compare equal even when their '?' entries
// differ.
std::vector<Op> Writes(const std::vector<Op>& log) {
  std::vector<Op> out;
  for (const Op& op : log) {
    if (op.kind != '?') out.push_back(op);
  }
  return out;
}

// A timestamped file name is taken per computation; a clash at the same time gets a numbered name
// instead of overwriting.
TEST(Session, EveryComputationIsJournalledInAFileOfItsOwn) {
  TempFolder temp;
  const auto folder = temp / "replies";  // made by the first computation
  Fixture f(folder);
  ScriptedUi ui(Worked());
  f.session->Compute(ui);
  ASSERT_TRUE(f.session->LastResults().complete);

  // The fixed clock makes the first file's name exactly TimestampedFileName(kStart).
  const auto first = folder / TimestampedFileName(kStart);
  const RepliesOrError kept = ReadRepliesFile(first);
  ASSERT_TRUE(kept.ok()) << kept.error;
  EXPECT_EQ(kept.replies, f.session->LastReplies());
  EXPECT_EQ(RepliesIn(kept.replies), Worked());
  // The recorded prompt of the first reply is the text the scripted Ui was shown for its first
  // dialog.
  EXPECT_EQ(kept.replies.front().prompt, ui.Prompts().front());

  // The same start time again: a new name, the first file untouched.
  const std::string before = ReadBytes(first);
  // Same fixture, hence the same start time: the journal must not reuse the first name.
  ScriptedUi again(Worked(StartingCase::CentralSide));
  f.session->Compute(again);
  EXPECT_EQ(ReadBytes(first), before);
  // The second file at one start time is the timestamp with a "-2" suffix.
  const RepliesOrError second = ReadRepliesFile(folder / (FileTimestamp(kStart) + "-2.replies"));
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_EQ(RepliesIn(second.replies), Worked(StartingCase::CentralSide));
  // With a journal that can be kept, no message reaches the front end.
  EXPECT_TRUE(f.told.empty());
}

// A journal folder that cannot be made must not stop the computation, and it must be told only
// once across several computations.
TEST(Session, AJournalThatCannotBeKeptIsToldOnceAndTheComputationGoesOn) {
  TempFolder temp;
  // A regular file sits where the journal's parent folder should be, so making the folder under it
  // must fail.
  WriteBytes(temp / "file", "not a folder");
  Fixture f(temp / "file" / "replies");
  for (int run = 0; run < 2; ++run) {
    ScriptedUi ui(Worked());
    f.session->Compute(ui);
    EXPECT_TRUE(f.session->LastResults().complete);
    EXPECT_EQ(RepliesIn(f.session->LastReplies()), Worked());
  }
  ASSERT_EQ(f.told.size(), 1u);
  // The message must name the full folder path that could not be made.
  EXPECT_NE(f.told.front().find("无法新建存放回答文件的文件夹“" + (temp / "file" / "replies").string() + "”"), std::string::npos)
      << f.told.front();
}

// The replies format read elsewhere in these tests is one "= " line per reply, so a reply holding
// a line break is the kind the journal is expected to refuse.
TEST(Session, AReplyTheJournalCannotKeepIsToldAndSavingTheRepliesIsRefused) {
  TempFolder temp;
  Fixture f(temp.path());
  // A single reply holding a line break, given to the first dialog.
  ScriptedUi ui(std::vector<std::string>{"5\n6"});  // N cannot be read: a fault at once
  f.session->Compute(ui);
  EXPECT_FALSE(f.session->LastResults().complete);
  ASSERT_EQ(f.told.size(), 1u);
  // The refusal is carried in Replies() with empty bytes, and SaveReplies repeats the same text
  // and writes no file.
  const RepliesText replies = f.session->Replies();
  EXPECT_EQ(replies.refusal.kind, Notice::Kind::Warning);
  EXPECT_EQ(replies.refusal.text, session::kRepliesNotKeepable);
  EXPECT_TRUE(replies.bytes.empty());
  EXPECT_EQ(f.session->SaveReplies(temp / "saved.replies").text, session::kRepliesNotKeepable);
  EXPECT_FALSE(std::filesystem::exists(temp / "saved.replies"));
}

// Recompute is F5: every dialog is offered the previous computation's reply for it.
TEST(Session, F5OffersEveryReplyOfTheLastComputationAndRepeatsIt) {
  TempFolder temp;
  Fixture f(temp.path());
  const std::vector<std::string> replies = Worked(StartingCase::Azimuth);
  ScriptedUi typed(replies);
  f.session->Compute(typed);
  ASSERT_TRUE(f.session->LastResults().complete);

  std::vector<std::string> suggested;
  // Taking every offer as it stands must reproduce the typed computation exactly.
  ScriptedUi again = Accepting(&suggested);
  f.session->Recompute(again);
  EXPECT_EQ(suggested, replies);
  // Both runs must leave the same non-'?' log entries.
  EXPECT_EQ(Writes(again.log), Writes(typed.log));
  EXPECT_TRUE(f.session->LastResults().complete);
}

// After a fault, F5 offers the replies up to and including the faulty one, and the later dialogs
// come empty.
TEST(Session, AfterAFaultF5OffersTheRepliesUpToTheFaultyOne) {
  TempFolder temp;
  Fixture f(temp.path());
  testing::Entry bad = testing::WorkedExample();
  // A trailing letter makes the third triangle's B reply unreadable.
  bad.triangles[2].b = "48.0825x";
  ScriptedUi typed(testing::Replies(bad), ScriptedUi::WhenOut::Cancel);
  f.session->Compute(typed);
  ASSERT_FALSE(f.session->LastResults().complete);
  const std::vector<std::string> asked = RepliesIn(f.session->LastReplies());
  // One recorded reply per dialog shown, so the journal stops exactly where the fault stopped the
  // dialogs.
  ASSERT_EQ(asked.size(), typed.Prompts().size());
  EXPECT_EQ(asked.back(), "");  // the fault comes once the triangle is complete: C confirmed

  // Mend the faulty reply, take the rest as offered, then type the others.
  const std::vector<std::string> good = Worked();
  std::vector<std::string> suggested;
  std::size_t dialog = 0;
  // The offers are recorded, but each dialog is answered with the next good reply; at() throws if
  // more dialogs come than there are good replies.
  ScriptedUi again([&](std::string_view, std::string_view offer) {
    suggested.emplace_back(offer);
    return good.at(dialog++);
  });
  f.session->Recompute(again);
  EXPECT_TRUE(f.session->LastResults().complete);
  ASSERT_EQ(suggested.size(), good.size());
  for (std::size_t i = 0; i < suggested.size(); ++i) {
    // Dialog i is offered the earlier reply while i is below asked.size(), and an empty text after
    // that.
    EXPECT_EQ(suggested[i], i < asked.size() ? asked[i] : "") << "dialog " << i;
  }
}

// A replies file as a person or the terminal wrote it.
std::string FileOf(const std::vector<std::string>& replies, const std::vector<std::string>& prompts) {
  std::vector<RecordedReply> pairs;
  for (std::size_t i = 0; i < replies.size(); ++i) pairs.push_back({prompts[i], replies[i]});
  return FormatReplies(pairs);
}

TEST(Session, AnOpenedFileIsOfferedByTheNextComputationAndByF5) {
  TempFolder temp;
  const std::vector<std::string> replies = Worked(StartingCase::CentralSide);
  ScriptedUi typed(replies);
  {
    // A computation in a separate fixture and folder, used only to collect the prompts for the
    // file below; its journal stays apart from "journal".
    Fixture other(temp / "other");
    other.session->Compute(typed);
  }
  // The file is built from the real prompts, so every prompt in it matches a dialog of the next
  // computation.
  const std::string bytes = FileOf(replies, typed.Prompts());
  WriteBytes(temp.path() / u8"中心.replies", bytes);

  // Both ways of opening, from raw bytes with a display name and from a path, must give the same
  // notice and state.
  for (const bool from_bytes : {false, true}) {
    SCOPED_TRACE(from_bytes ? "bytes" : "path");
    // A fresh fixture per pass, so nothing from the previous pass is offered; both passes share
    // the "journal" folder.
    Fixture f(temp / "journal");
    const Notice opened = from_bytes ? f.session->OpenReplies(bytes, "中心.replies")
                                     : f.session->OpenReplies(temp.path() / u8"中心.replies");
    EXPECT_EQ(opened.kind, Notice::Kind::Information);
    EXPECT_EQ(opened.text, "已打开回答文件“中心.replies”（" + std::to_string(replies.size()) +
                               " 个回答）。按“计 算”或 F5，每个对话框都会先填好文件中的回答。");
    // Opening a file sets the offered replies, and it also replaces the last replies, which is
    // what F5 draws from.
    EXPECT_EQ(RepliesIn(f.session->Offered()), replies);
    EXPECT_EQ(RepliesIn(f.session->LastReplies()), replies);

    std::vector<std::string> suggested;
    ScriptedUi ui = Accepting(&suggested);
    f.session->Compute(ui);
    EXPECT_EQ(suggested, replies);
    EXPECT_EQ(Writes(ui.log), Writes(typed.log));
    // The offer is used up by one computation; a later computation would start with empty dialogs.
    EXPECT_TRUE(f.session->Offered().empty());  // offered once

    // F5 right after opening offers the file's replies too.
    Fixture g(temp / "journal");
    g.session->OpenReplies(temp.path() / u8"中心.replies");
    suggested.clear();
    ScriptedUi f5 = Accepting(&suggested);
    g.session->Recompute(f5);
    EXPECT_EQ(suggested, replies);
  }
}

// Every kind of bad file is refused, whether opened by path or by bytes, and neither the last
// replies nor the offer may change.
TEST(Session, ABadRepliesFileIsRefusedWithTheReadersMessageAndChangesNothing) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // says is the part of the reader's message each case must contain; the non-UTF-8 case uses bytes
  // that are not valid UTF-8.
  const std::vector<Case> cases{
      {"empty", "", "文件是空的"},
      {"wrong header", "quorvel 1\n? a\n= b\n", "第 1 行"},
      {"later version", "quorvel-replies 2\n? a\n= b\n", "第 1 行"},
      {"reply without prompt", "quorvel-replies 1\n= 5\n", "第 2 行"},
      {"not UTF-8", "quorvel-replies 1\n? \xc7\xeb\n= 5\n", "第 2 行"},
      {"truncated", "quorvel-replies 1\n? a\n= 5", "第 3 行"},
  };
  TempFolder temp;
  Fixture f(temp / "journal");
  ScriptedUi ui(Worked());
  f.session->Compute(ui);
  // Taken before the bad files, so each refusal can be shown to leave the last replies as they
  // were.
  const std::vector<RecordedReply> last = f.session->LastReplies();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(temp / "bad.replies", c.bytes);
    // Braced-list elements are evaluated left to right, so the path overload runs before the bytes
    // one for each case.
    for (const Notice& said : {f.session->OpenReplies(temp / "bad.replies"), f.session->OpenReplies(c.bytes, "bad.replies")}) {
      EXPECT_EQ(said.kind, Notice::Kind::Warning);
      EXPECT_NE(said.text.find("无法读取回答文件“"), std::string::npos) << said.text;
      EXPECT_NE(said.text.find("bad.replies"), std::string::npos) << said.text;
      EXPECT_NE(said.text.find(c.says), std::string::npos) << said.text;
    }
    EXPECT_EQ(f.session->LastReplies(), last);
    EXPECT_TRUE(f.session->Offered().empty());
  }
  // A file that does not exist is also a warning, naming the file.
  const Notice missing = f.session->OpenReplies(temp / "missing.replies");
  EXPECT_EQ(missing.kind, Notice::Kind::Warning);
  EXPECT_NE(missing.text.find("missing.replies"), std::string::npos) << missing.text;
}

// A save either writes the complete replies or reports why it could not.
TEST(Session, TheLastRepliesAreSavedWholeOrNotAtAll) {
  TempFolder temp;
  Fixture f(temp / "journal");
  const auto path = temp / "saved.replies";
  // Before any computation there is nothing to save: a warning and no file created.
  const Notice none = f.session->SaveReplies(path);
  EXPECT_EQ(none.kind, Notice::Kind::Warning);
  EXPECT_EQ(none.text, session::kNoReplies);
  EXPECT_FALSE(std::filesystem::exists(path));

  ScriptedUi ui(Worked());
  f.session->Compute(ui);
  // An older, longer file at the target path: the save must replace it whole, not overwrite just
  // its start.
  WriteBytes(path, "an older file, longer than nothing at all");
  // A Notice tests false when there is nothing to say, and that is how a successful save shows.
  EXPECT_FALSE(f.session->SaveReplies(path));
  EXPECT_EQ(ReadBytes(path), FormatReplies(f.session->LastReplies()));
  EXPECT_EQ(ReadBytes(path), f.session->Replies().bytes);

  // A missing folder makes the save fail; the warning names the file.
  const Notice unwritable = f.session->SaveReplies(temp / "no such folder" / "x.replies");
  EXPECT_EQ(unwritable.kind, Notice::Kind::Warning);
  EXPECT_NE(unwritable.text.find("x.replies"), std::string::npos) << unwritable.text;
}

// The report and its side files are refused until a computation completes, and a later faulty
// computation refuses them again.
TEST(Session, TheReportAndItsPointsAreSavedAfterACompleteComputationOnly) {
  TempFolder temp;
  Fixture f(temp / "journal");
  const auto html = temp.path() / u8"报告.html";
  const auto csv = temp.path() / u8"报告.csv";
  const auto angles = temp.path() / u8"报告-角度.csv";
  const auto dxf = temp.path() / u8"报告.dxf";
  const auto dat = temp.path() / u8"报告.dat";
  // Side files take their names from the report path: 报告.html gives 报告.csv, 报告-角度.csv, 报告.dxf and
  // 报告.dat in the same folder.
  EXPECT_EQ(Session::PointsCsvBeside(html), csv);
  EXPECT_EQ(Session::AnglesCsvBeside(html), angles);
  EXPECT_EQ(Session::DxfBeside(html), dxf);
  EXPECT_EQ(Session::DatBeside(html), dat);

  // With no computation yet, SaveReport, ReportRefusal and Report() all agree: the same refusal
  // text and no page.
  const Notice before = f.session->SaveReport(html);
  EXPECT_EQ(before.kind, Notice::Kind::Warning);
  EXPECT_EQ(before.text, session::kNoComputation);
  EXPECT_EQ(f.session->ReportRefusal().text, session::kNoComputation);
  EXPECT_TRUE(f.session->Report().html.empty());

  ScriptedUi complete(Worked());
  f.session->Compute(complete);
  ASSERT_TRUE(f.session->LastResults().complete);
  EXPECT_FALSE(f.session->ReportRefusal());
  // An existing report at the path is overwritten by the save.
  WriteBytes(html, "an older report");
  const Notice saved = f.session->SaveReport(html);
  // A successful save returns a Question whose text names all five files, so the front end can ask
  // a yes/no afterwards.
  EXPECT_EQ(saved.kind, Notice::Kind::Question);
  EXPECT_EQ(saved.text, "报告已保存为“" + Utf8(html) + "”，各点的座标另存为“" + Utf8(csv) +
                            "”，各角的改正数与检验另存为“" + Utf8(angles) + "”，网图另存为“" + Utf8(dxf) +
                            "”，CASS 座标文件另存为“" + Utf8(dat) + "”。\n现在在浏览器中打开报告吗？");
  // Each written file equals its generator applied to the last results; no grade is chosen, hence
  // nullopt, and the version comes from the fixture.
  EXPECT_EQ(ReadBytes(html), ReportHtml(f.session->LastResults(), std::nullopt, "9.9.9"));
  EXPECT_EQ(ReadBytes(csv), PointsCsv(f.session->LastResults()));
  EXPECT_EQ(ReadBytes(angles), AnglesCsv(f.session->LastResults(), std::nullopt));
  EXPECT_EQ(ReadBytes(dxf), NetworkDxf(f.session->LastResults()));
  EXPECT_EQ(ReadBytes(dat), PointsDat(f.session->LastResults()).bytes);
  EXPECT_EQ(f.session->Report().html, ReadBytes(html));
  EXPECT_EQ(f.session->Report().dat, ReadBytes(dat));
  // The suggested name comes from the computation's own start time, LastResults().started, which
  // from_time_t reads as seconds.
  EXPECT_EQ(f.session->SuggestedReportName(), "quorvel-" + FileTimestamp(Clock::from_time_t(f.session->LastResults().started)) + ".html");

  // A computation stopped by a fault has no report; the files stay as they are.
  const std::string report = ReadBytes(html);
  const std::string points = ReadBytes(csv);
  // A single unreadable reply at the first dialog stops the computation, so the results are
  // incomplete.
  ScriptedUi fault(std::vector<std::string>{"x"});
  f.session->Compute(fault);
  const Notice after = f.session->SaveReport(html);
  EXPECT_EQ(after.kind, Notice::Kind::Warning);
  EXPECT_EQ(after.text, session::kIncompleteComputation);
  // The incomplete computation wrote nothing: the earlier report and points files are byte for
  // byte as they were.
  EXPECT_EQ(ReadBytes(html), report);
  EXPECT_EQ(ReadBytes(csv), points);

  // A report that cannot be written is said, naming the file.
  ScriptedUi again(Worked());
  f.session->Compute(again);
  // The complete computation succeeds, but the target folder does not exist, so writing must fail
  // with a warning naming the file.
  const Notice unwritable = f.session->SaveReport(temp / "no such folder" / "r.html");
  EXPECT_EQ(unwritable.kind, Notice::Kind::Warning);
  EXPECT_NE(unwritable.text.find("r.html"), std::string::npos) << unwritable.text;
}

// A point name the CASS file cannot hold refuses the whole report, naming
// the point and the file; nothing is written, an older report stays.
TEST(Session, APointNameOutsideGbkRefusesTheReportAndWritesNothing) {
  TempFolder temp;
  Fixture f(temp / "journal");
  const auto html = temp.path() / "r.html";
  WriteBytes(html, "an older report");
  testing::Entry e = testing::WorkedExample();
  // The third point's name is the one the .dat output cannot encode.
  e.names[2] = "한강";  // Hangul: not in GBK
  ScriptedUi ui(testing::Replies(e));
  f.session->Compute(ui);
  ASSERT_TRUE(f.session->LastResults().complete);
  const Notice refused = f.session->SaveReport(html);
  EXPECT_EQ(refused.kind, Notice::Kind::Warning);
  // The refusal text is DatRefusal's, given the name and the .dat path the save would have written
  // beside r.html.
  EXPECT_EQ(refused.text, DatRefusal("한강", Utf8(temp.path() / "r.dat")));
  EXPECT_EQ(ReadBytes(html), "an older report");
  // No side file exists afterwards, so the refusal came before anything was written.
  for (const auto* other : {u8"r.csv", u8"r-角度.csv", u8"r.dxf", u8"r.dat"}) {
    EXPECT_FALSE(std::filesystem::exists(temp.path() / other)) << Utf8(temp.path() / other);
  }
  // The page is refused alike, naming the file it would have offered.
  const ReportFiles page = f.session->Report();
  EXPECT_EQ(page.refusal.kind, Notice::Kind::Warning);
  EXPECT_NE(page.refusal.text.find("한강"), std::string::npos);
  EXPECT_NE(page.refusal.text.find(".dat"), std::string::npos);
  EXPECT_TRUE(page.html.empty() && page.dxf.empty() && page.dat.empty());
}

// The front end's store holds the grade; the session reads it through the store each time and
// writes through it when a grade is chosen.
TEST(Session, TheChosenGradeIsKeptByTheFrontEndsStoreAndLeadsTheReport) {
  TempFolder temp;
  std::optional<Grade> stored = Grade::Order3;
  int saves = 0;
  // A store built from a load function and a save function over the local stored value, the save
  // counting its calls.
  GradeStore store{[&] { return stored; },
                   [&](std::optional<Grade> g) {
                     stored = g;
                     ++saves;
                   }};
  Fixture f(temp / "journal", store);
  EXPECT_EQ(f.session->ChosenGrade(), Grade::Order3);
  ScriptedUi ui(Worked());
  f.session->Compute(ui);
  // The stored grade reaches both the HTML report and the angles CSV.
  EXPECT_EQ(f.session->Report().html, ReportHtml(f.session->LastResults(), Grade::Order3, "9.9.9"));
  EXPECT_EQ(f.session->Report().angles_csv, AnglesCsv(f.session->LastResults(), Grade::Order3));

  // Choosing a grade saves through the store exactly once (checked at 391).
  f.session->ChooseGrade(Grade::Class2);
  EXPECT_EQ(stored, Grade::Class2);
  EXPECT_EQ(saves, 1);
  // Changing the store behind the session's back shows that ChosenGrade reads the store rather
  // than a copy kept from earlier.
  stored = std::nullopt;  // changed elsewhere (another window of the program)
  EXPECT_EQ(f.session->ChosenGrade(), std::nullopt);
  // The report now follows the store's empty grade, and it differs from the report made with
  // Order3.
  EXPECT_EQ(f.session->Report().html, ReportHtml(f.session->LastResults(), std::nullopt, "9.9.9"));
  EXPECT_NE(ReportHtml(f.session->LastResults(), Grade::Order3, "9.9.9"), f.session->Report().html);

  // Without a store the session keeps the grade itself.
  Fixture bare(temp / "journal");
  EXPECT_EQ(bare.session->ChosenGrade(), std::nullopt);
  bare.session->ChooseGrade(Grade::Order2);
  EXPECT_EQ(bare.session->ChosenGrade(), Grade::Order2);
}

// The replies table: the last replies by name; a computation from the table
// answers every matching dialog at once, without showing it, and from the
// first prompt that differs (N changed) the dialogs come as usual.
TEST(Session, TheTableMendsOneAngleAndComputesWithoutShowingTheDialogs) {
  TempFolder temp;
  Fixture f(temp / "journal");
  // The table is empty until a computation has replies.
  EXPECT_TRUE(f.session->Table().empty());
  ScriptedUi typed(Worked());
  f.session->Compute(typed);
  // The table is named replies; the worked example's first entry is N with value 5.
  const std::vector<NamedReply> table = f.session->Table();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front().name, "N");
  EXPECT_EQ(table.front().value, "5");

  // The expected run: the same replies with B3 changed, computed directly so its log can be
  // compared with the session's.
  testing::Entry mended = testing::WorkedExample();
  mended.triangles[2].b = "48.0830";
  ScriptedUi by_hand(testing::Replies(mended));
  Network net;
  ComputeNetwork(by_hand, net);

  ScriptedUi shown(std::vector<std::string>{});  // any dialog shown would throw: none is
  // One edit by name; every recorded prompt still matches, so no dialog is shown.
  f.session->ComputeEdited(shown, {{"B3", "48.0830"}});
  EXPECT_TRUE(shown.Prompts().empty());
  EXPECT_EQ(Writes(shown.log), Writes(by_hand.log));
  EXPECT_EQ(RepliesIn(f.session->LastReplies()), testing::Replies(mended));
  // The edited computation is journalled too, under the "-2" name because the start time is the
  // same.
  const RepliesOrError kept = ReadRepliesFile(temp / "journal" / (FileTimestamp(kStart) + "-2.replies"));
  ASSERT_TRUE(kept.ok()) << kept.error;
  EXPECT_EQ(kept.replies, f.session->LastReplies());

  // N changed to 6: the starting data and the five names are answered at
  // once; the sixth name's dialog meets the recorded first angle's prompt,
  // and from there on every dialog is shown, empty.
  const std::size_t first_angle = FindReply(f.session->LastReplies(), "A1")->index;
  std::vector<std::string> prompts, suggested;
  ScriptedUi asked([&](std::string_view prompt, std::string_view offer) {
    prompts.emplace_back(prompt);
    suggested.emplace_back(offer);
    // Each shown dialog is answered "Q1", "Q2" and so on, in the order shown.
    return std::string("Q") + std::to_string(prompts.size());
  });
  // With N set to 6, the recorded prompts match up to the fifth name; the sixth name's dialog is
  // the first one shown.
  f.session->ComputeEdited(asked, {{"N", "6"}});
  ASSERT_FALSE(prompts.empty());
  EXPECT_EQ(prompts.front(), texts::NamePrompt);
  for (const std::string& offer : suggested) EXPECT_EQ(offer, "");
  const std::vector<RecordedReply> last = f.session->LastReplies();
  EXPECT_EQ(last.front().reply, "6");
  // The replies not shown are N, the starting data and the five names, the same count that
  // preceded A1 before; for example, if A1 was reply 9, nine replies were answered without a
  // dialog.
  EXPECT_EQ(last.size() - prompts.size(), first_angle);
  EXPECT_FALSE(f.session->LastResults().complete);  // "Q…" is no angle
}

// Both the replies name and the journal folder are derived from the fixture's fixed time and
// folder.
TEST(Session, FileNamesOfferedAreTheTimesOfTheirContents) {
  TempFolder temp;
  Fixture f(temp / "journal");
  EXPECT_EQ(f.session->SuggestedRepliesName(), TimestampedFileName(kStart));
  // MakeJournalFolder creates the folder on disk as well as returning its path (checked at 458).
  EXPECT_EQ(f.session->MakeJournalFolder(), temp / "journal");
  EXPECT_TRUE(std::filesystem::is_directory(temp / "journal"));
}

// The terminal's way: a file of two computations, one value changed by name,
// answers both one after the other without a dialog, into the one journal
// of the run; a name the file does not have changes nothing.
TEST(Session, ARepliesFileAnswersComputationAfterComputationIntoOneJournal) {
  TempFolder temp;
  const std::vector<std::string> outer = Worked(StartingCase::OuterSide);
  const std::vector<std::string> central = Worked(StartingCase::CentralSide);
  ScriptedUi typed_outer(outer), typed_central(central);
  Network net;
  // Both scripted runs happen only to collect their prompts for the two-computation file.
  ComputeNetwork(typed_outer, net);
  ComputeNetwork(typed_central, net);
  // Replies and prompts are concatenated in the same order, so the file holds the outer
  // computation followed by the central one.
  std::vector<std::string> replies = outer, prompts = typed_outer.Prompts();
  replies.insert(replies.end(), central.begin(), central.end());
  const std::vector<std::string> central_prompts = typed_central.Prompts();
  prompts.insert(prompts.end(), central_prompts.begin(), central_prompts.end());
  WriteBytes(temp / "two.replies", FileOf(replies, prompts));

  Fixture f(temp / "journal");
  ASSERT_EQ(f.session->OpenRepliesFile(temp / "two.replies").kind, Notice::Kind::Information);
  // A name no computation in the file has is returned as the refused name.
  EXPECT_EQ(f.session->AnswerWithOffered({{"Q9", "1"}}), std::optional<std::string>("Q9"));
  EXPECT_FALSE(f.session->AnswersLeft());  // refused: nothing answers
  // Once accepted, the edit applies to the last computation's B2, which LastReplies now reports.
  ASSERT_EQ(f.session->AnswerWithOffered({{"B2", "60.0000"}}), std::nullopt);  // the last computation's B2
  const std::optional<NamedReply> b2 = FindReply(f.session->LastReplies(), "B2");
  ASSERT_TRUE(b2);
  EXPECT_EQ(b2->value, "60.0000");
  // RecordTo sends this run's journal to a new file; the second call on the same path warns rather
  // than overwrite it.
  ASSERT_FALSE(f.session->RecordTo(temp / "run.replies"));
  EXPECT_EQ(f.session->RecordTo(temp / "run.replies").kind, Notice::Kind::Warning);  // never over a file

  ScriptedUi nobody(std::vector<std::string>{});
  ASSERT_TRUE(f.session->AnswersLeft());
  // An empty script: any dialog shown would find no reply, so both computations must be answered
  // from the file alone.
  f.session->Compute(nobody);
  EXPECT_TRUE(f.session->LastResults().complete);
  ASSERT_TRUE(f.session->AnswersLeft());  // the second computation's replies
  f.session->Compute(nobody);
  EXPECT_TRUE(f.session->LastResults().complete);
  EXPECT_FALSE(f.session->AnswersLeft());
  EXPECT_TRUE(nobody.Prompts().empty());
  // The one journal holds both, the edit in the second; no file in the folder.
  const RepliesOrError kept = ReadRepliesFile(temp / "run.replies");
  ASSERT_TRUE(kept.ok()) << kept.error;
  ASSERT_EQ(kept.replies.size(), replies.size());
  std::size_t changed = 0;
  // Only one reply may differ from the file, and it must fall in the second computation's part, at
  // or past outer.size().
  for (std::size_t k = 0; k < replies.size(); ++k) {
    if (kept.replies[k].reply == replies[k]) continue;
    ++changed;
    EXPECT_GE(k, outer.size());
    EXPECT_EQ(kept.replies[k].reply, "60.0000");
  }
  EXPECT_EQ(changed, 1u);
  // With RecordTo in use, the default journal folder is never created.
  EXPECT_FALSE(std::filesystem::exists(temp / "journal"));
}

}  // namespace
}  // namespace quorvel::session_test
