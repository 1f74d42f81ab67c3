// A field book opened in the session: as a file or as the page's bytes, told
// in one message, its replies in the table, the computation answered from it
// with only what it lacks asked, journalled as typed replies; a bad book
// changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/gbk.h"
#include "entry/texts.h"
#include "fieldbook/fieldbook.h"
#include "record/replies_file.h"
#include "session/book_answers.h"
#include "session/session.h"
#include "session/texts.h"
#include "support/books.h"
#include "support/files.h"
#include "support/scripted_ui.h"

namespace quorvel::session_test {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

std::string Book(const std::string& header, int n = 5) {
  testing::BookOptions options;
  options.header = header;
  return testing::GeneratedBook(testing::PolygonGeometry(n), options);
}

const std::string kOuterSide = "仪器,2\n等级,一级\nXa,6000\nYa,5000\nXb,5611.735\nYb,5972.783\nXc,0\nYc,0\n";

Session Fresh(const TempFolder& folder) {
  SessionSetup setup;
  setup.journal_folder = folder / "journal";
  setup.sync_journal = false;
  return Session(std::move(setup));
}

TEST(SessionBook, AnOpenedBookIsToldFillsTheTableAndComputesWithNothingTyped) {
  TempFolder folder;
  Session session = Fresh(folder);
  const std::filesystem::path path = folder.path() / u8"手簿.csv";  // UTF-8 on Windows too
  testing::WriteBytes(path, Book(kOuterSide));
  const Notice said = session.OpenReplies(path);  // Ctrl+O takes a book by its content
  ASSERT_EQ(said.kind, Notice::Kind::Information) << said.text;
  EXPECT_NE(said.text.find("已打开观测手簿“手簿.csv”"), std::string::npos) << said.text;
  EXPECT_NE(said.text.find("5 个三角形"), std::string::npos) << said.text;
  EXPECT_NE(said.text.find("测站检验（一级）：全部符合限差"), std::string::npos) << said.text;
  EXPECT_TRUE(said.show_table);  // however it came, the windows show its table
  EXPECT_TRUE(session.BookPending());

  // The table: N, the starting data, the book's header values, the names,
  // the fifteen angles.
  const std::vector<NamedReply> table = session.Table();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front().name, "N");
  EXPECT_EQ(table.front().value, "5");
  std::vector<std::string> names;
  for (const NamedReply& r : table) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"N", "Xa", "Ya", "Xb", "Yb", "Xc", "Yc", "仪器", "等级", "起算点",
                                             "D1", "D2", "D3", "D4", "D5",
                                             "A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3", "A4", "B4", "C4",
                                             "A5", "B5", "C5"}));

  // 计 算: every dialog is answered from the book.
  ScriptedUi nobody(std::vector<std::string>{});
  session.Compute(nobody);
  EXPECT_TRUE(session.LastResults().complete) << session.LastResults().fault;
  EXPECT_TRUE(nobody.Prompts().empty());
  EXPECT_FALSE(session.BookPending());
  ASSERT_NE(session.LastReduction(), nullptr);
  // The journal keeps the computation as typed replies: F5 repeats it.
  EXPECT_EQ(session.LastReplies(), BookReplies(*session.LastReduction()));
  std::vector<std::string> suggested;
  ScriptedUi accepting([&](std::string_view, std::string_view s) {
    suggested.emplace_back(s);
    return std::string(s);
  });
  session.Recompute(accepting);
  EXPECT_TRUE(session.LastResults().complete);
  EXPECT_EQ(session.LastReduction(), nullptr);  // a computation of typed replies
}

// The session reads a book on the disk once, through the files seam (a
// Chinese name, as Windows needs it); one that cannot be read is said in the
// files' words, and a replies file or a refusal never asks for the table.
TEST(SessionBook, ABookOnTheDiskIsReadThroughTheFilesSeam) {
  TempFolder folder;
  Session session = Fresh(folder);
  const std::filesystem::path missing = folder.path() / u8"没有.csv";
  const std::u8string missing_u8 = missing.u8string();
  const std::string missing_name(missing_u8.begin(), missing_u8.end());
  const Notice refused = session.OpenFieldBook(missing);
  EXPECT_EQ(refused.kind, Notice::Kind::Warning);
  EXPECT_EQ(refused.text, std::string(session::kBookRefused) + missing_name + ": 文件或它所在的文件夹不存在");
  EXPECT_EQ(session.BookRefusal(), missing_name + ": 文件或它所在的文件夹不存在");
  EXPECT_FALSE(refused.show_table);
  // Ctrl+O on a missing file: the replies file's words, not a book's.
  const Notice not_replies = session.OpenReplies(missing);
  EXPECT_EQ(not_replies.kind, Notice::Kind::Warning);
  EXPECT_EQ(not_replies.text.find(std::string(session::kBookRefused)), std::string::npos) << not_replies.text;
  EXPECT_FALSE(not_replies.show_table);

  const std::filesystem::path path = folder.path() / u8"中心 手簿.csv";
  testing::WriteBytes(path, Book(kOuterSide));
  const Notice opened = session.OpenFieldBook(path);
  ASSERT_EQ(opened.kind, Notice::Kind::Information) << opened.text;
  EXPECT_TRUE(opened.show_table);
  EXPECT_EQ(session.BookRefusal(), "");
  // The terminal's --replies takes no book: it is refused as the replies reader refuses it.
  const Notice as_replies = session.OpenRepliesFile(path);
  EXPECT_EQ(as_replies.kind, Notice::Kind::Warning);
  EXPECT_NE(as_replies.text.find("不是回答文件"), std::string::npos) << as_replies.text;
  EXPECT_TRUE(session.BookPending());  // a refusal changes nothing

  testing::WriteBytes(folder.path() / "r.replies", "quorvel-replies 1\n? " + std::string(texts::NPrompt) + "\n= 5\n");
  const Notice replies = session.OpenReplies(folder.path() / "r.replies");
  EXPECT_EQ(replies.kind, Notice::Kind::Information);
  EXPECT_FALSE(replies.show_table);
  EXPECT_FALSE(session.BookPending());
  // Dropped on a window: only the replies file opened goes unsaid.
  EXPECT_FALSE(Unasked(replies));
  EXPECT_EQ(Unasked(opened).kind, Notice::Kind::Information);
  EXPECT_TRUE(Unasked(opened).show_table);
  EXPECT_EQ(Unasked(refused).kind, Notice::Kind::Warning);
}

TEST(SessionBook, WhatTheBookLacksIsAskedAndTheTableCanMendIt) {
  TempFolder folder;
  Session session = Fresh(folder);
  const Notice said = session.OpenReplies(Book("Xb,5611.735\nYb,5972.783\nXc,0\nYc,0\n"), "book.csv");  // the page's bytes
  ASSERT_EQ(said.kind, Notice::Kind::Information) << said.text;
  EXPECT_NE(said.text.find("手簿没有给出：Xa Ya"), std::string::npos) << said.text;
  // Ctrl+Enter with Xa and Ya typed into the table: no dialog at all.
  ScriptedUi nobody(std::vector<std::string>{});
  session.ComputeEdited(nobody, {{"Xa", "6000"}, {"Ya", "5000"}});
  EXPECT_TRUE(session.LastResults().complete) << session.LastResults().fault;
  EXPECT_TRUE(nobody.Prompts().empty());
  ASSERT_FALSE(session.LastResults().points.empty());
  EXPECT_EQ(session.LastResults().points.back().x_text, "6000.000");
}

// Ctrl+Enter with what the book lacks left empty in the table: those values
// are asked in their dialogs, everything else still answered from the book.
TEST(SessionBook, WhatTheTableLeftEmptyIsAskedAtCtrlEnter) {
  TempFolder folder;
  Session session = Fresh(folder);
  const Notice said = session.OpenReplies(Book("Xa,6000\nYa,5000\nXc,0\nYc,0\n"), "book.csv");
  ASSERT_EQ(said.kind, Notice::Kind::Information) << said.text;
  EXPECT_NE(said.text.find("手簿没有给出：Xb Yb"), std::string::npos) << said.text;
  ScriptedUi typing(std::vector<std::string>{"5611.735", "", "5972.783", ""});
  session.ComputeEdited(typing, {{"A2", ""}});  // an angle mended too
  // A2 emptied is a reply like any other: the computation stops there.
  EXPECT_FALSE(session.LastResults().complete);
  ASSERT_EQ(typing.Prompts().size(), 4u);
  EXPECT_NE(typing.Prompts()[0].find("Xb"), std::string::npos) << typing.Prompts()[0];
  EXPECT_NE(typing.Prompts()[2].find("Yb"), std::string::npos) << typing.Prompts()[2];

  const Notice again = session.OpenReplies(Book("Xa,6000\nYa,5000\nXc,0\nYc,0\n"), "book.csv");
  ASSERT_EQ(again.kind, Notice::Kind::Information) << again.text;
  ScriptedUi typed(std::vector<std::string>{"5611.735", "", "5972.783", ""});
  session.ComputeEdited(typed, {});
  EXPECT_TRUE(session.LastResults().complete) << session.LastResults().fault;
  EXPECT_EQ(typed.Prompts().size(), 4u);
}

// An instrument's GSI file is opened as a book is, by its content: from the
// disk (Ctrl+O, a drop) and as the page's bytes. Its table is that of the
// same observations as a text book; the starting data a GSI file cannot hold
// are asked.
TEST(SessionBook, AnInstrumentsGsiFileIsOpenedAsABook) {
  TempFolder folder;
  testing::BookGeometry g = testing::PolygonGeometry(5);
  g.centre.name = "ZX";  // an instrument's point numbers are ASCII
  const std::string gsi = testing::GeneratedGsi(g);
  const std::filesystem::path path = folder.path() / u8"仪器.gsi";
  testing::WriteBytes(path, gsi);
  Session text = Fresh(folder);
  ASSERT_EQ(text.OpenReplies(testing::GeneratedBook(g), "b.csv").kind, Notice::Kind::Information);
  for (const bool from_disk : {true, false}) {
    SCOPED_TRACE(from_disk ? "from the disk" : "as bytes");
    Session session = Fresh(folder);
    const Notice said = from_disk ? session.OpenReplies(path) : session.OpenReplies(gsi, "仪器.gsi");
    ASSERT_EQ(said.kind, Notice::Kind::Information) << said.text;
    EXPECT_NE(said.text.find("已打开观测手簿“仪器.gsi”"), std::string::npos) << said.text;
    EXPECT_NE(said.text.find("5 个三角形"), std::string::npos) << said.text;
    EXPECT_TRUE(session.BookPending());
    EXPECT_EQ(session.Table(), text.Table());
    ScriptedUi typing(std::vector<std::string>{"6000", "", "5000", "", "5611.735", "", "5972.783", "", "0", "", "0", ""});
    session.Compute(typing);
    EXPECT_TRUE(session.LastResults().complete) << session.LastResults().fault;
    EXPECT_EQ(typing.Prompts().size(), 12u);  // Xa … Yc and their confirmations, nothing else
  }
}

TEST(SessionBook, ABadBookIsRefusedNamingFileAndLineAndChangesNothing) {
  TempFolder folder;
  Session session = Fresh(folder);
  ASSERT_EQ(session.OpenReplies("quorvel-replies 1\n? " + std::string(texts::NPrompt) + "\n= 5\n", "r.replies").kind,
            Notice::Kind::Information);
  const auto offered = session.Offered();
  std::string bad = Book(kOuterSide);
  bad.replace(bad.find("Q2,"), 3, "Q2,1,");  // six fields
  const Notice said = session.OpenReplies(bad, "book.csv");
  EXPECT_EQ(said.kind, Notice::Kind::Warning);
  EXPECT_NE(said.text.find("book.csv:"), std::string::npos) << said.text;
  EXPECT_NE(said.text.find("观测行应有 5 项"), std::string::npos) << said.text;
  EXPECT_EQ(session.Offered(), offered);
  EXPECT_FALSE(session.BookPending());
}

// The stations table is of the last book opened: a book that is no central
// polygon is refused for computing but kept for its table; a polygon, a
// replies file or a book that does not reduce puts it away.
TEST(SessionBook, TheStationsTableIsOfTheLastBookOpened) {
  TempFolder folder;
  Session session = Fresh(folder);
  const std::string table = (folder / "t.csv").string();
  EXPECT_EQ(session.WriteStations(table), std::string(session::kNoStations));
  EXPECT_FALSE(std::filesystem::exists(table));
  // Two set-ups of a traverse, each observing the other and a point ahead.
  const std::string traverse =
      "测站,测回,目标,盘左,盘右\n"
      "T1,1,T2,0.0000,180.0000\n,,K1,90.0000,270.0000\n"
      "T2,1,T1,0.0000,180.0000\n,,K2,45.0000,225.0000\n";
  const auto first_row = [&] {
    const std::string csv = testing::ReadBytes(table);
    const std::size_t at = csv.find("\r\n") + 2;
    return csv.substr(at, csv.find(',', at) - at);
  };
  ASSERT_EQ(session.OpenReplies(traverse, "导线.csv").kind, Notice::Kind::Warning);
  EXPECT_TRUE(session.BookStationsOnly());
  EXPECT_FALSE(session.BookPending());
  EXPECT_EQ(session.WriteStations(table), std::nullopt);
  EXPECT_EQ(first_row(), "T1");
  const std::optional<std::string> unwritable = session.WriteStations((folder / "none" / "t.csv").string());
  ASSERT_TRUE(unwritable.has_value());
  EXPECT_NE(unwritable->find("t.csv"), std::string::npos) << *unwritable;

  ASSERT_EQ(session.OpenReplies(Book(kOuterSide), "b.csv").kind, Notice::Kind::Information);
  EXPECT_FALSE(session.BookStationsOnly());
  EXPECT_EQ(session.WriteStations(table), std::nullopt);
  EXPECT_EQ(first_row(), "中心点");

  ASSERT_EQ(session.OpenReplies("quorvel-replies 1\n? " + std::string(texts::NPrompt) + "\n= 5\n", "r.replies").kind,
            Notice::Kind::Information);
  EXPECT_EQ(session.WriteStations(table), std::string(session::kNoStations));

  ASSERT_EQ(session.OpenReplies(traverse, "导线.csv").kind, Notice::Kind::Warning);
  ASSERT_TRUE(session.BookStationsOnly());
  std::string bad = traverse;
  bad.replace(bad.find("T2,1,T1"), 7, "T2,1,T1,");  // six fields
  ASSERT_EQ(session.OpenReplies(bad, "导线.csv").kind, Notice::Kind::Warning);
  EXPECT_FALSE(session.BookStationsOnly());
}

TEST(SessionBook, ExceededChecksAreInTheMessage) {
  TempFolder folder;
  Session session = Fresh(folder);
  // One round where 一级 with a 2″ instrument asks two.
  testing::BookOptions options;
  options.rounds = 1;
  options.header = kOuterSide;
  const Notice said =
      session.OpenReplies(testing::GeneratedBook(testing::PolygonGeometry(5), options), "book.csv");
  ASSERT_EQ(said.kind, Notice::Kind::Information) << said.text;
  EXPECT_NE(said.text.find("项超限"), std::string::npos) << said.text;
  // Each failure with its figures, then the plan: the message says what the terminal does.
  EXPECT_NE(said.text.find("\n测站 中心点 只有 1 个测回，少于规定（一级 2″级仪器 应测 2 个测回）\n"), std::string::npos)
      << said.text;
  EXPECT_NE(said.text.find("\n测站 中心点 的重测：补测 1 个测回\n"), std::string::npos) << said.text;
  for (const std::string& line : session.BookPlan()) EXPECT_NE(said.text.find("\n" + line + "\n"), std::string::npos) << line;
  EXPECT_EQ(session.BookPlan().size(), 6u);
}

TEST(SessionBook, TheReportShowsTheStationReductionBeforeTheAngles) {
  TempFolder folder;
  Session session = Fresh(folder);
  // 2C of 20″ in the central station's first round: over 一级's 18″.
  std::string book = Book(kOuterSide);
  const std::size_t row = book.find(",,Q2,");
  const std::size_t right = book.find(',', row + 5) + 1;
  const std::size_t end = book.find('\n', right);
  const auto reading = fieldbook::ParseFieldBook("测站,测回,目标,盘左,盘右\nO,1,T," + book.substr(row + 5, end - row - 5) + "\n", "x");
  ASSERT_TRUE(reading.ok()) << reading.error;
  const double r = reading.book->observations[0].right - 20;  // 2C moves by +20″
  book.replace(right, end - right, fieldbook::DmsText(r));
  ASSERT_EQ(session.OpenReplies(book, "book.csv").kind, Notice::Kind::Information);
  const std::string plan = "测站 中心点 的重测：重测第 1 测回的方向 Q2（联测零方向 Q1）";
  EXPECT_EQ(session.BookPlan(), std::vector<std::string>{plan});
  ScriptedUi nobody(std::vector<std::string>{});
  session.Compute(nobody);
  ASSERT_TRUE(session.LastResults().complete);
  const ReportFiles files = session.Report();
  ASSERT_FALSE(files.refusal) << files.refusal.text;
  const std::string& h = files.html;
  const std::size_t stations = h.find("<h2>测站平差</h2>");
  ASSERT_NE(stations, std::string::npos);
  EXPECT_LT(stations, h.find("<section id=\"triangles\">"));
  EXPECT_NE(h.find("观测手簿不符合一级（2″级仪器）的测站限差：1 项超限，见下列重测计划。"), std::string::npos);
  EXPECT_NE(h.find("测站 中心点 第 1 测回 2C 互差"), std::string::npos);
  // The pointing off alone is marked: Q2's 2C, not the round's other values.
  const std::size_t marked = h.find("<td class=\"num fail\">", stations);
  ASSERT_NE(marked, std::string::npos);
  EXPECT_GT(h.find("<td class=\"num fail\">", marked + 1), h.find("<section id=\"triangles\">"));
  EXPECT_EQ(h.substr(marked, h.find("</td>", marked) - marked), "<td class=\"num fail\">+20.0″ 超限");
  // The conclusion, first of all, says 不合格 and gives the plan in the
  // words of the station reduction and the message.
  const std::size_t redo = h.find(plan);
  EXPECT_NE(redo, std::string::npos);
  EXPECT_LT(redo, stations);
  EXPECT_NE(h.find(plan, stations), std::string::npos);
  EXPECT_NE(h.find("id=\"conclusion-grade\">按一级检核：不合格。"), std::string::npos);
  // A computation typed has no station reduction.
  ScriptedUi accepting([](std::string_view, std::string_view suggested) { return std::string(suggested); });
  session.Recompute(accepting);
  ASSERT_TRUE(session.LastResults().complete);
  EXPECT_EQ(session.Report().html.find("测站平差"), std::string::npos);
}

// The known point a computation never asks a name for (B of the outer side
// case, A of the central side case) is named as the book names it in every
// output; the point taken as A where the book names no 起算点 is said in the
// message and the report. A computation typed keeps the letters.
TEST(SessionBook, EveryOutputNamesTheKnownPointsAsTheBookDoes) {
  const struct {
    const char* name;
    std::string header;
    std::vector<std::pair<char, std::string>> known;  // role, name
    std::string points_row;                          // the letter's row, named by the book
    std::string typed_name;                          // the letter a typed computation keeps
  } cases[] = {
      {"outer side", kOuterSide, {{'A', "Q1"}, {'B', "Q2"}}, "\r\nQ2,5611.735,5972.783,已知", "B"},
      {"central side", "仪器,2\n等级,一级\nXa,6000\nYa,5000\nXb,0\nYb,0\nXc,5000\nYc,5000\n",
       {{'A', "Q1"}, {'C', "中心点"}}, "\r\nQ1,6000.000,5000.000,已知", "A"},
  };
  for (const auto& c : cases) {
    for (const bool start_given : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (start_given ? "，起算点" : ""));
      TempFolder folder;
      Session session = Fresh(folder);
      const Notice said = session.OpenReplies(Book(c.header + (start_given ? "起算点,Q1\n" : "")), "book.csv");
      ASSERT_EQ(said.kind, Notice::Kind::Information) << said.text;
      const std::string taken = "手簿未给起算点：取 Q1 为起算点 A";
      EXPECT_EQ(said.text.find(taken) != std::string::npos, !start_given) << said.text;
      EXPECT_EQ(session.BookNotes(), start_given ? std::vector<std::string>{} : std::vector<std::string>{taken});
      ScriptedUi nobody(std::vector<std::string>{});
      session.Compute(nobody);
      ASSERT_TRUE(session.LastResults().complete) << session.LastResults().fault;
      std::vector<std::pair<char, std::string>> known;
      for (const KnownPoint& k : session.LastResults().known) known.emplace_back(k.role, k.name);
      EXPECT_EQ(known, c.known);
      const ReportFiles files = session.Report();
      ASSERT_FALSE(files.refusal) << files.refusal.text;
      EXPECT_NE(files.points_csv.find(c.points_row), std::string::npos) << files.points_csv;
      const std::string letter_cell = "<td class=\"name\">" + c.typed_name + "</td>";
      EXPECT_EQ(files.html.find(letter_cell), std::string::npos);
      EXPECT_EQ(files.html.find(" — " + c.typed_name + "<"), std::string::npos);
      // The angles' station column (the third) never holds the letter.
      EXPECT_EQ(files.angles_csv.find("," + c.typed_name + "," + c.typed_name + ","), std::string::npos);
      EXPECT_EQ(files.angles_csv.find(",A," + c.typed_name + ","), std::string::npos);
      EXPECT_EQ(files.angles_csv.find(",C," + c.typed_name + ","), std::string::npos);
      EXPECT_EQ(files.dat.find("\r\n" + c.typed_name + ","), std::string::npos) << files.dat;
      EXPECT_EQ(files.dat.find(c.typed_name + ",,"), std::string::npos) << files.dat;
      EXPECT_EQ(files.dxf.find("  1\r\n" + c.typed_name + "\r\n"), std::string::npos);  // no text of it
      const std::size_t stations = files.html.find("<h2>测站平差</h2>");
      const std::size_t note = files.html.find("<p class=\"note book-reading\">" + taken + "</p>");
      if (start_given) {
        EXPECT_EQ(note, std::string::npos);
      } else {
        ASSERT_NE(note, std::string::npos);
        EXPECT_LT(stations, note);
      }
      // The same computation typed (F5): the letter, as ever.
      ScriptedUi accepting([](std::string_view, std::string_view suggested) { return std::string(suggested); });
      session.Recompute(accepting);
      ASSERT_TRUE(session.LastResults().complete);
      const ReportFiles typed = session.Report();
      EXPECT_NE(typed.html.find(letter_cell), std::string::npos);
      EXPECT_NE(typed.dat.find(c.typed_name + ",,"), std::string::npos) << typed.dat;
      EXPECT_NE(typed.dxf.find("  1\r\n" + c.typed_name + "\r\n"), std::string::npos);
    }
  }
}

// Only a computation that took every point name from the book is named by
// it: names typed instead keep the letter.
TEST(SessionBook, KnownPointsAreNamedOnlyWhereTheBooksNamesWereTaken) {
  fieldbook::BookValues values;
  values.points = {"Q1", "Q2", "Q3", "中心点"};
  values.names = {"Q3", "中心点", "Q1"};
  Results r;
  r.complete = true;
  r.starting = StartingCase::OuterSide;
  r.names = values.names;
  r.known = {{'A', "Q1", 1, 1}, {'B', "B", 2, 2}};
  Results typed = r;
  typed.names[0] = "P3";
  Results incomplete = r;
  incomplete.complete = false;
  NameKnownPoints(values, r);
  NameKnownPoints(values, typed);
  NameKnownPoints(values, incomplete);
  EXPECT_EQ(r.known[1].name, "Q2");
  EXPECT_EQ(r.known[0].name, "Q1");
  EXPECT_EQ(typed.known[1].name, "B");
  EXPECT_EQ(incomplete.known[1].name, "B");
}

TEST(SessionBook, ABookSavedByASpreadsheetIsOpenedAndItsHeaderLinesHeadTheStationReduction) {
  TempFolder folder;
  Session session = Fresh(folder);
  // A plain CSV save on a Chinese Windows: GBK, every row padded, the crew's
  // header lines, one with a name that is markup.
  std::string book = "水平方向观测手簿,,,,\r\n观测者,<b>张三</b> & 李四,,,\r\n日期,2026-11-03,,,\r\n" + Book(kOuterSide);
  const std::optional<std::string> gbk = ToGbk(book);
  ASSERT_TRUE(gbk.has_value());
  const Notice said = session.OpenReplies(*gbk, "book.csv");
  ASSERT_EQ(said.kind, Notice::Kind::Information) << said.text;
  ScriptedUi nobody(std::vector<std::string>{});
  session.Compute(nobody);
  ASSERT_TRUE(session.LastResults().complete);
  const std::string h = session.Report().html;
  const std::size_t stations = h.find("<h2>测站平差</h2>");
  ASSERT_NE(stations, std::string::npos);
  const std::size_t notes =
      h.find("<p class=\"note book-notes\">水平方向观测手簿；观测者：&lt;b&gt;张三&lt;/b&gt; &amp; 李四；日期：2026-11-03</p>");
  ASSERT_NE(notes, std::string::npos) << h.substr(stations, 400);
  EXPECT_LT(stations, notes);
  EXPECT_LT(notes, h.find("stations-verdict"));
  EXPECT_EQ(h.find("<b>张三"), std::string::npos);
}

TEST(SessionBook, ABigBookShowsTheCentralStationAndCountsTheRest) {
  TempFolder folder;
  Session session = Fresh(folder);
  testing::BookOptions options;
  options.header = "仪器,2\n等级,二级\nXa,6000\nYa,5000\nXb,0\nYb,0\nXc,5000\nYc,5000\n";
  ASSERT_EQ(session.OpenReplies(testing::GeneratedBook(testing::PolygonGeometry(60), options), "big.csv").kind,
            Notice::Kind::Information);
  ScriptedUi nobody(std::vector<std::string>{});
  session.Compute(nobody);
  ASSERT_TRUE(session.LastResults().complete) << session.LastResults().fault;
  const std::string h = session.Report().html;
  EXPECT_NE(h.find("其余 60 个测站的检验全部合格，未列出。"), std::string::npos);
  EXPECT_NE(h.find("（中心点）"), std::string::npos);
}

}  // namespace
}  // namespace quorvel::session_test

namespace quorvel::session_test {
namespace {

// Header values set in the session (the terminal's --set with a book) take
// the book's own place before its network is found and its stations
// checked: the book opened is the book whose header says so, whether it had
// another value or none (a GSI file has none).
TEST(SessionBook, HeaderValuesSetReplaceTheBooksOwn) {
  TempFolder folder;
  testing::BookGeometry g = testing::PolygonGeometry(5);
  g.centre.name = "ZX";
  const std::string starting = "Xa,6000\nYa,5000\nXb,5611.735\nYb,5972.783\nXc,0\nYc,0\n";
  const struct {
    const char* what;
    std::string book;                  // opened with the values set
    std::vector<ReplyEdit> set;
    std::string as_if;                 // the book it must read as
  } cases[] = {
      {"起算点 decides A", testing::GeneratedBook(g, {2, "仪器,2\n" + starting}), {{"起算点", "Q3"}},
       testing::GeneratedBook(g, {2, "仪器,2\n起算点,Q3\n" + starting})},
      {"the instrument replaced", testing::GeneratedBook(g, {2, "仪器,6\n等级,一级\n" + starting}), {{"仪器", " 2″ "}},
       testing::GeneratedBook(g, {2, "仪器,2\n等级,一级\n" + starting})},
      {"the grade judges the stations", testing::GeneratedBook(g, {1, "仪器,2\n" + starting}), {{"等级", "一级"}},
       testing::GeneratedBook(g, {1, "仪器,2\n等级,一级\n" + starting})},
      {"a GSI file's starting data", testing::GeneratedGsi(g),
       {{"Xa", "6000"}, {"Ya", "5000"}, {"Xb", "5611.735"}, {"Yb", "5972.783"}, {"Xc", "0"}, {"Yc", "0"}},
       testing::GeneratedBook(g, {2, starting})},
      {"the last of a name set twice", testing::GeneratedBook(g, {2, starting}), {{"Xa", "1"}, {"Xa", "6000"}},
       testing::GeneratedBook(g, {2, starting})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session expected = Fresh(folder);
    const Notice expected_said = expected.OpenReplies(c.as_if, "b");
    ASSERT_EQ(expected_said.kind, Notice::Kind::Information) << expected_said.text;
    Session plain = Fresh(folder);
    ASSERT_EQ(plain.OpenReplies(c.book, "b").kind, Notice::Kind::Information);

    Session session = Fresh(folder);
    ASSERT_EQ(session.SetBookHeader(c.set), std::nullopt);
    const Notice said = session.OpenReplies(c.book, "b");
    ASSERT_EQ(said.kind, Notice::Kind::Information) << said.text;
    EXPECT_EQ(said.text, expected_said.text);
    EXPECT_EQ(session.Table(), expected.Table());
    EXPECT_EQ(session.BookFailures(), expected.BookFailures());
    // Each case is one the value set changes (the last: the value kept).
    if (std::string(c.what) != "the last of a name set twice") {
      EXPECT_TRUE(said.text != plain.OpenReplies(c.book, "b").text || session.Table() != plain.Table() ||
                  session.BookFailures() != plain.BookFailures());
    }

    ScriptedUi nobody(std::vector<std::string>{});
    session.Compute(nobody);
    ASSERT_TRUE(session.LastResults().complete) << session.LastResults().fault;
    EXPECT_TRUE(nobody.Prompts().empty());
    expected.Compute(nobody);
    ASSERT_NE(session.LastReduction(), nullptr);
    EXPECT_EQ(session.LastReduction()->network.outer, expected.LastReduction()->network.outer);
    EXPECT_EQ(session.LastReduction()->book.instrument, expected.LastReduction()->book.instrument);
    EXPECT_EQ(session.LastReduction()->book.grade, expected.LastReduction()->book.grade);
  }
}

TEST(SessionBook, AHeaderValueRefusedIsSaidAsTheBooksLineWouldBeAndChangesNothing) {
  TempFolder folder;
  Session session = Fresh(folder);
  ASSERT_EQ(session.SetBookHeader({{"起算点", "Q3"}}), std::nullopt);
  const struct {
    ReplyEdit set;
    const char* said;
  } cases[] = {
      {{"仪器", "7"}, "仪器=7：仪器应为 1、2 或 6（秒级，也可写作 2″、2秒、J2、DJ2），不是“7”"},
      {{"等级", "五等"}, "等级=五等：等级应为二等、三等、四等、一级或二级，不是“五等”"},
      {{"起算点", " "}, "起算点= ：起算点的点名为空"},
      {{"S1", "1km"}, "S1=1km：S1 的值“1km”不是数"},
      {{"B7", "57.2256"}, "B7=57.2256：“B7”不是手簿表头的值（仪器、等级、起算点、Xa、Ya、Xb、Yb、Xc、Yc、Ta、Qa、S1）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    // A good value before the bad one is not set either.
    EXPECT_EQ(session.SetBookHeader({{"起算点", "Q2"}, c.set}), std::optional<std::string>(c.said));
  }
  // The values set before stand: A is Q3.
  ASSERT_EQ(session.OpenReplies(Book(kOuterSide), "b").kind, Notice::Kind::Information);
  ScriptedUi nobody(std::vector<std::string>{});
  session.Compute(nobody);
  ASSERT_NE(session.LastReduction(), nullptr);
  EXPECT_EQ(session.LastReduction()->network.outer.front(), "Q3");
}

// A book's table shows its header values beside the starting data, as the
// book gives them (empty where it names none; the instrument it is read
// with); a replies file's table has no such rows.
TEST(SessionBook, ABooksTableShowsItsHeaderValues) {
  TempFolder folder;
  testing::BookGeometry g = testing::PolygonGeometry(5);
  g.centre.name = "ZX";
  const std::string starting = "Xa,6000\nYa,5000\nXb,5611.735\nYb,5972.783\nXc,0\nYc,0\n";
  const struct {
    const char* what;
    std::string book;
    std::vector<std::string> shown;  // 仪器, 等级, 起算点
  } cases[] = {
      {"all three given", testing::GeneratedBook(g, {2, "仪器,DJ6\n等级,四等\n起算点,Q3\n" + starting}), {"6", "四等", "Q3"}},
      {"none given", testing::GeneratedBook(g, {2, starting}), {"2", "", ""}},
      {"a GSI file", testing::GeneratedGsi(g), {"2", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = Fresh(folder);
    ASSERT_EQ(session.OpenReplies(c.book, "b").kind, Notice::Kind::Information);
    const std::vector<NamedReply> table = session.Table();
    const auto at = std::find_if(table.begin(), table.end(), [](const NamedReply& r) { return r.name == "仪器"; });
    ASSERT_NE(at, table.end());
    ASSERT_GE(table.end() - at, 3);
    if (c.book == testing::GeneratedGsi(g)) {
      // Its answers stop at Xa: every starting value is a row to type into.
      std::vector<std::string> names;
      for (const NamedReply& r : table) names.push_back(r.name);
      EXPECT_EQ(names, (std::vector<std::string>{"N", "Xa", "Ya", "Xb", "Yb", "Xc", "Yc", "Ta", "Qa", "S1", "仪器",
                                                 "等级", "起算点"}));
      EXPECT_EQ(table[6].description, "中心点 C 的横座标 Yc");
      for (std::size_t k = 1; k < 10; ++k) EXPECT_EQ(table[k].value, "") << table[k].name;
    } else {
      EXPECT_EQ((at - 1)->name, "Yc");  // after the starting data
      EXPECT_EQ((at + 3)->name, "D1");  // before the point names
    }
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(at[static_cast<std::ptrdiff_t>(k)].name, session::kBookHeaderRows[k].name);
      EXPECT_EQ(at[static_cast<std::ptrdiff_t>(k)].description, session::kBookHeaderRows[k].description);
      EXPECT_EQ(at[static_cast<std::ptrdiff_t>(k)].value, c.shown[k]);
    }
    // Found by the search as every row is.
    EXPECT_EQ(FindRow(table, " 等级 "), std::optional<std::size_t>(static_cast<std::size_t>(at - table.begin()) + 1));
    // Once computed, the table is the computation's replies alone.
    ScriptedUi nobody(std::vector<std::string>{"6000", "", "5000", "", "5611.735", "", "5972.783", "", "0", "", "0", ""});
    session.Compute(nobody);
    ASSERT_TRUE(session.LastResults().complete) << session.LastResults().fault;
    for (const NamedReply& row : session.Table()) EXPECT_NE(row.name, "仪器");
  }
  // A replies file's table: no header rows.
  Session replies = Fresh(folder);
  ASSERT_EQ(replies.OpenReplies(FormatReplies(BookReplies(
                                    *fieldbook::ReduceFieldBook(cases[0].book, "b").reduction)),
                                "r.replies")
                .kind,
            Notice::Kind::Information);
  ASSERT_FALSE(replies.Table().empty());
  for (const NamedReply& row : replies.Table()) EXPECT_TRUE(row.name != "仪器" && row.name != "等级" && row.name != "起算点");
}

// The header values typed into a book's table and computed (Ctrl+Enter) are
// set as the terminal's --set sets them: the computation, the book it
// reduced and its report are those of the same values set before opening.
TEST(SessionBook, HeaderValuesTypedIntoTheTableAreSetAsTheTerminalSetsThem) {
  TempFolder folder;
  testing::BookGeometry g = testing::PolygonGeometry(5);
  g.centre.name = "ZX";
  const std::string starting = "Xa,6000\nYa,5000\nXb,5611.735\nYb,5972.783\nXc,0\nYc,0\n";
  const std::vector<ReplyEdit> gsi_starting{{"Xa", "6000"},     {"Ya", "5000"}, {"Xb", "5611.735"},
                                            {"Yb", "5972.783"}, {"Xc", "0"},    {"Yc", "0"}};
  const struct {
    const char* what;
    std::string book;
    std::vector<ReplyEdit> header;  // typed into the table, as --set gives them
    std::vector<ReplyEdit> others;  // the other rows typed
  } cases[] = {
      {"起算点 decides A", testing::GeneratedBook(g, {2, "仪器,2\n" + starting}), {{"起算点", "Q3"}}, {}},
      {"the instrument replaced", testing::GeneratedBook(g, {2, "仪器,6\n等级,一级\n" + starting}), {{"仪器", " 2″ "}}, {}},
      {"the grade judges the stations", testing::GeneratedBook(g, {1, "仪器,2\n" + starting}), {{"等级", "一级"}}, {}},
      {"a GSI file: everything it lacks", testing::GeneratedGsi(g),
       {{"仪器", "2"}, {"等级", "四等"}, {"起算点", "Q2"}}, gsi_starting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session expected = Fresh(folder);
    ASSERT_EQ(expected.SetBookHeader(c.header), std::nullopt);
    ASSERT_EQ(expected.OpenReplies(c.book, "b").kind, Notice::Kind::Information);
    ScriptedUi nobody(std::vector<std::string>{});
    expected.ComputeEdited(nobody, c.others);
    ASSERT_TRUE(expected.LastResults().complete) << expected.LastResults().fault;

    Session session = Fresh(folder);
    ASSERT_EQ(session.OpenReplies(c.book, "b").kind, Notice::Kind::Information);
    std::vector<ReplyEdit> typed = c.others;
    typed.insert(typed.end(), c.header.begin(), c.header.end());
    const Notice said = session.ComputeEdited(nobody, typed);
    EXPECT_FALSE(said) << said.text;
    ASSERT_TRUE(session.LastResults().complete) << session.LastResults().fault;
    EXPECT_TRUE(nobody.Prompts().empty());
    EXPECT_FALSE(session.BookPending());
    ASSERT_NE(session.LastReduction(), nullptr);
    EXPECT_EQ(session.LastReduction()->network.outer, expected.LastReduction()->network.outer);
    EXPECT_EQ(session.LastReduction()->book.instrument, expected.LastReduction()->book.instrument);
    EXPECT_EQ(session.LastReduction()->book.grade, expected.LastReduction()->book.grade);
    EXPECT_EQ(session.LastReplies(), expected.LastReplies());
    const ReportFiles report = session.Report(), report_expected = expected.Report();
    EXPECT_EQ(report.refusal.text, "");
    EXPECT_EQ(report.points_csv, report_expected.points_csv);
    EXPECT_EQ(report.angles_csv, report_expected.angles_csv);
    // The page names the time computed, the rest is the same.
    Results same_time = session.LastResults();
    same_time.started = expected.LastResults().started;
    EXPECT_EQ(ReportOf(same_time, std::nullopt, "", session.LastReduction()).html, report_expected.html);

    // Not typed into: the book as it was, another computation.
    Session plain = Fresh(folder);
    ASSERT_EQ(plain.OpenReplies(c.book, "b").kind, Notice::Kind::Information);
    plain.ComputeEdited(nobody, c.others);
    EXPECT_TRUE(plain.LastReduction()->network.outer != session.LastReduction()->network.outer ||
                plain.LastReduction()->book.instrument != session.LastReduction()->book.instrument ||
                plain.LastReduction()->book.grade != session.LastReduction()->book.grade);
  }
}

// A header value the table cannot take is refused in the terminal's words
// (those of SetBookHeader, or of the book read with it), asking for the
// table again: nothing is computed, the book stays pending, and the table
// shows everything typed, which counts when the value is mended.
TEST(SessionBook, AHeaderValueRefusedInTheTableKeepsWhatWasTyped) {
  TempFolder folder;
  const std::string book = Book("Xb,5611.735\nYb,5972.783\nXc,0\nYc,0\n");
  const std::vector<ReplyEdit> bad_values[] = {
      {{"仪器", "7"}}, {{"等级", "五等"}}, {{"起算点", " "}}, {{"起算点", "Q1"}, {"仪器", "DJ9"}}};
  for (const std::vector<ReplyEdit>& bad : bad_values) {
    SCOPED_TRACE(bad.back().name + "=" + bad.back().value);
    Session terminal = Fresh(folder);
    const std::optional<std::string> terminal_said = terminal.SetBookHeader(bad);
    ASSERT_TRUE(terminal_said.has_value());

    Session session = Fresh(folder);
    ASSERT_EQ(session.OpenReplies(book, "b").kind, Notice::Kind::Information);
    std::vector<ReplyEdit> typed{{"Xa", "6000"}};
    typed.insert(typed.end(), bad.begin(), bad.end());
    ScriptedUi nobody(std::vector<std::string>{});
    const Notice said = session.ComputeEdited(nobody, typed);
    EXPECT_EQ(said.kind, Notice::Kind::Warning);
    EXPECT_EQ(said.text, *terminal_said);
    EXPECT_TRUE(said.show_table);
    EXPECT_EQ(session.LastResults().started, 0);
    EXPECT_TRUE(session.BookPending());
    for (const ReplyEdit& edit : typed) {
      const std::optional<std::size_t> row = FindRow(session.Table(), edit.name);
      ASSERT_TRUE(row.has_value()) << edit.name;
      EXPECT_EQ(session.Table()[*row].value, edit.value);
    }
    // Mended (the only row typed into now): Xa typed before still counts.
    EXPECT_FALSE(session.ComputeEdited(nobody, {{bad.back().name, bad.back().name == "等级" ? "一级" : "2"},
                                                {"起算点", "Q2"},
                                                {"Ya", "5000"}}));
    EXPECT_TRUE(session.LastResults().complete) << session.LastResults().fault;
    EXPECT_TRUE(nobody.Prompts().empty());
    EXPECT_EQ(session.LastReduction()->network.outer.front(), "Q2");
    EXPECT_EQ(session.LastResults().points.back().x_text, "6000.000");
  }

  // A starting point that is none of the network's: refused as the book
  // read with it is refused.
  Session terminal = Fresh(folder);
  ASSERT_EQ(terminal.SetBookHeader({{"起算点", "Q9"}}), std::nullopt);
  const Notice terminal_said = terminal.OpenReplies(book, "b");
  ASSERT_EQ(terminal_said.kind, Notice::Kind::Warning);
  Session session = Fresh(folder);
  ASSERT_EQ(session.OpenReplies(book, "b").kind, Notice::Kind::Information);
  ScriptedUi nobody(std::vector<std::string>{});
  const Notice said = session.ComputeEdited(nobody, {{"起算点", "Q9"}});
  EXPECT_EQ(said.kind, Notice::Kind::Warning);
  EXPECT_EQ(said.text, terminal_said.text);
  EXPECT_TRUE(said.show_table);
  EXPECT_TRUE(session.BookPending());
  EXPECT_EQ(session.LastResults().started, 0);
}

// Another 起算点 numbers the points and triangles otherwise: a point name or
// an angle typed with it is refused (it would answer another one), until it
// is the book's value again or the starting point is left as it was.
TEST(SessionBook, AnotherStartingPointWithNumberedRowsTypedIsRefused) {
  TempFolder folder;
  const std::string book = Book(kOuterSide);
  Session session = Fresh(folder);
  ASSERT_EQ(session.OpenReplies(book, "b").kind, Notice::Kind::Information);
  const std::vector<NamedReply> table = session.Table();
  const NamedReply a2 = table[*FindRow(table, "A2")];
  ScriptedUi nobody(std::vector<std::string>{});
  const Notice said = session.ComputeEdited(nobody, {{"起算点", "Q3"}, {"A2", "1.0"}});
  EXPECT_EQ(said.kind, Notice::Kind::Warning);
  EXPECT_EQ(said.text, std::string(session::kBookRenumbered));
  EXPECT_TRUE(said.show_table);
  EXPECT_EQ(session.LastResults().started, 0);
  // The same starting point as the book's own numbering: no renumbering.
  Session same = Fresh(folder);
  ASSERT_EQ(same.OpenReplies(book, "b").kind, Notice::Kind::Information);
  const std::string own_a = [&] {
    same.ComputeEdited(nobody, {});
    return same.LastReduction()->network.outer.front();
  }();
  ASSERT_EQ(same.OpenReplies(book, "b").kind, Notice::Kind::Information);
  EXPECT_FALSE(same.ComputeEdited(nobody, {{"起算点", own_a}, {"A2", a2.value + "1"}}));
  EXPECT_TRUE(same.LastResults().started != 0);
  // A2 typed back to the book's value: computed with Q3 as A.
  EXPECT_FALSE(session.ComputeEdited(nobody, {{"A2", a2.value}}));
  EXPECT_TRUE(session.LastResults().complete) << session.LastResults().fault;
  EXPECT_EQ(session.LastReduction()->network.outer.front(), "Q3");
}

}  // namespace
}  // namespace quorvel::session_test
