#pragma once
// One running program around its computations, whatever draws it: the
// journal of every computation, the replies offered to the next one, the
// results and replies of the last one, F5, the replies by name and the table
// that mends them, opening and saving a replies file, a field book opened and
// the computation it answers (BookUi, beneath the replaying decorators), the
// report with the points and the angles beside it, and the grade the report
// checks against. The terminal goes through it too: one journal for its run,
// a replies file answering computation after computation, its result files.
//
// The session never opens a window, a file picker or a settings store. The
// front end gives it the journal's folder, the clock, a way to tell the user
// something at once, and where the grade is kept; it picks the paths and
// calls the commands; each command returns what the front end must show:
//
//   Session session(setup);
//   session.Compute(ui);                        // 计 算
//   Show(session.OpenReplies(picked_path));     // Ctrl+O
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/results.h"
#include "core/network.h"
#include "core/ui.h"
#include "fieldbook/fieldbook.h"
#include "record/journal.h"
#include "record/replay.h"
#include "record/replies_file.h"
#include "report/report.h"
#include "session/reply_names.h"

namespace quorvel {

// Where the chosen grade is kept between runs: the Qt window in QSettings,
// the Win32 window in the registry, the page in the browser's storage. Either
// function may be empty: the grade is then kept in the session alone.
struct GradeStore {
  std::function<std::optional<Grade>()> load;
  std::function<void(std::optional<Grade>)> save;
};

// What a command asks the front end to show when it returns.
struct Notice {
  enum class Kind {
    None,         // nothing to show
    Information,  // done, and said so
    Warning,      // not done; the message says why, and nothing changed
    Question,     // done; the message asks a yes-or-no question (the report: open it now?)
  };
  Kind kind = Kind::None;
  std::string text;
  // A field book was opened: it is told however it came (a drop, the command
  // line, the picker), and the replies table (F6) is shown after the message
  // with the book's replies to review.
  bool show_table = false;

  explicit operator bool() const { return kind != Kind::None; }
};

// What a file opened without being asked for says (a drop, the command
// line): a replies file opened is not worth a message; a refusal is, and a
// field book is told (with its table) however it came.
Notice Unasked(Notice said);

struct SessionSetup {
  // Every computation's replies go to a new file here as they are typed; the
  // folder is made when missing. Empty: no journal is kept.
  std::filesystem::path journal_folder;
  // Each reply pushed to the device before the next dialog opens.
  bool sync_journal = true;
  // The time a journal's file is named by; the system's clock when empty.
  std::function<std::chrono::system_clock::time_point()> clock;
  // Shows a message at once that stops nothing (a journal that cannot be
  // kept); the computation goes on when it returns. May be empty.
  std::function<void(std::string_view message)> tell;
  GradeStore grades;
  std::string version;  // the program's version, as the report names it
};

// The files of a report: the page, the points and the angles as CSV, the
// network as a DXF drawing and the points as a CASS coordinate file.
struct ReportFiles {
  std::string html;
  std::string points_csv;
  std::string angles_csv;
  std::string dxf;
  std::string dat;  // GBK; empty when refused
  // A point whose name the CASS file cannot hold (ReportOf only: the session's
  // commands refuse the whole report then, naming it in `refusal`).
  std::optional<std::string> dat_refused;
  Notice refusal;  // set when there is no report to give; the texts are then empty
};

// The report of a complete computation's results against `grade`, its
// points and its angles; refused (a warning) for results that cannot make a
// report.
// With `book`, the report shows its station reduction (测站平差) as well;
// where no grade is given, the grade the book names (等级) is the grade.
ReportFiles ReportOf(const Results& results, std::optional<Grade> grade, std::string_view version,
                     const fieldbook::Reduction* reduction = nullptr);

// Where the terminal writes the files of each complete computation; an empty
// path is not written.
struct ResultsPaths {
  std::string report, points_csv, angles_csv, dxf, dat;  // as given on the command line
};
struct ResultsWritten {
  // One line each: a refusal, a file not written. Every file asked for was
  // written when there is none.
  std::vector<std::string> errors;
};

// A file name as the command line gives it, in UTF-8 (the Windows build has
// Windows hand it the command line in UTF-8). std::filesystem reads a
// char8_t name as UTF-8 everywhere; a char name it reads in the C library's
// narrow code page, which on Windows is not UTF-8. On Linux both give the
// same bytes; a name that is not UTF-8 is taken as the system reads it.
std::filesystem::path FileNamed(const std::string& name);

// The replies of the last computation as a replies file.
struct RepliesText {
  std::string bytes;
  Notice refusal;  // set when there are none, or the format cannot keep one of them
};

class Session {
 public:
  explicit Session(SessionSetup setup);

  // 计 算: one whole computation through `ui`, every reply kept in a new
  // journal file before the next dialog opens, the replies offered (by a
  // replies file or F5) suggested in their dialogs. A journal that cannot be
  // made is told once, not before every computation.
  void Compute(Ui& ui);
  // F5: the compute command, every dialog offering the last computation's reply.
  void Recompute(Ui& ui);

  // The terminal's way with a replies file: the replies offered, these named
  // ones changed, answer the computations that follow (a file of several
  // computations answers them one after the other) without opening their
  // dialogs, while its prompts match; from the first that does not, the
  // dialogs come as usual. The first name the replies do not have, if any,
  // is returned and nothing changes.
  std::optional<std::string> AnswerWithOffered(const std::vector<ReplyEdit>& edits);
  // Whether answers are left to give: a replies file answering, or a field
  // book whose computation is still to come (the terminal then takes the
  // compute command as given).
  bool AnswersLeft() const;

  // One journal for every computation from now on, at `file` (which must not
  // exist), instead of a new file per computation in the journal folder (the
  // terminal's --record). A warning with the reason when it cannot be made.
  Notice RecordTo(const std::filesystem::path& file);

  // The replies table (F6): the last replies by name; why there is none.
  // While a field book's computation is still to come, its header values
  // (仪器, 等级, 起算点: the book's, or empty where it has none) follow the
  // starting data, and the rows show what was typed into the table before a
  // refusal (ComputeEdited).
  std::vector<NamedReply> Table() const;
  Notice TableRefusal() const;
  // The compute command with the last replies, these named ones changed:
  // every dialog whose prompt matches is answered at once, without being
  // shown, the listing's too; from the first that does not (N changed, say)
  // the dialogs come as usual. Names the replies do not have are ignored.
  // A field book's table: its header values typed (仪器, 等级, 起算点) are
  // set as SetBookHeader sets them and the book read again with them before
  // it answers. One refused (by the same checks, in the same words), or a
  // changed 起算点 that numbers the points and triangles otherwise while
  // their rows were typed into too, is a warning asking for the table
  // again: nothing is computed, and the table keeps what was typed.
  Notice ComputeEdited(Ui& ui, const std::vector<ReplyEdit>& edits);

  // A replies file, whose replies the next computation offers (and F5 after
  // it). A file that cannot be read is a warning with the reader's message,
  // and nothing changes; a file read is said with its name and its count.
  // A file whose content is a field book is opened as one (OpenFieldBook).
  Notice OpenReplies(const std::filesystem::path& path);
  // The same for a file's bytes (a file the page was given); `file_name`
  // names it in the messages.
  Notice OpenReplies(std::string_view bytes, std::string_view file_name);
  // A replies file and nothing else (the terminal's --replies): a field book
  // there is refused as any other file that is not a replies file.
  Notice OpenRepliesFile(const std::filesystem::path& path);

  // A field book: reduced and checked; its replies become the last replies
  // (the replies table shows them), and the next computation is answered
  // from the book wherever it can be, only what the book lacks being asked.
  // A book that cannot be reduced is a warning naming the file and the line,
  // and nothing changes; a book read is said with what it holds and every
  // exceeded station check, and the notice asks for the replies table.
  Notice OpenFieldBook(const std::filesystem::path& path);
  Notice OpenFieldBook(std::string_view bytes, std::string_view file_name);
  // Header values every field book opened from now on takes in place of its
  // own (the terminal's --set NAME=VALUE with a book; a GSI file has none):
  // 仪器, 等级, 起算点 or the starting data, set before the book's network is
  // found (起算点 decides A) and its stations checked. Each is read as the
  // book's own header line would be; the first refused is returned
  // ("仪器=7：仪器应为 1、2 或 6…") and nothing changes.
  std::optional<std::string> SetBookHeader(const std::vector<ReplyEdit>& values);
  // Why the last book could not be opened, as its reader said it, without the
  // notice's preface (the terminal writes it alone); "" after one opened.
  const std::string& BookRefusal() const { return book_refusal_; }
  // Whether the last file opened was a field book whose computation is still
  // to come.
  bool BookPending() const { return pending_book_.has_value(); }
  // What the reading of that book took upon itself (the point taken as A,
  // the points left out of the network), one line each, as its notice tells
  // them; no warnings.
  std::vector<std::string> BookNotes() const;
  // Whether the last book opened was refused only because it is no central
  // polygon (a traverse's set-ups, a single station): its stations reduce
  // each on its own, and are kept for the stations table (WriteStations);
  // there is nothing to compute. BookRefusal says why it is no polygon.
  bool BookStationsOnly() const { return stations_only_.has_value(); }
  // The exceeded station checks of that book (the one pending, or the one
  // kept for its stations alone) against the chosen grade (else the book's
  // own), one line each, as its notice tells them.
  std::vector<std::string> BookFailures() const;
  // What they ask to observe again (fieldbook::PlanLines), one line each, as
  // its notice, the report's 测站平差 and its 结论 tell them.
  std::vector<std::string> BookPlan() const;
  // The stations of that book, reduced, as the classic table of the
  // direction method (StationsCsv), its marks those of BookFailures' checks,
  // written to `path` replacing a file there only once the new one is whole.
  // What went wrong, in one line (no book to write; the file not written);
  // nothing when written.
  std::optional<std::string> WriteStations(const std::string& path) const;
  // The field book of the last computation, when it came from one.
  const fieldbook::Reduction* LastReduction() const { return last_reduction_ ? &*last_reduction_ : nullptr; }

  // The last replies (of the last computation, or of the replies file opened
  // since) as a replies file; refused when there are none, or when the
  // format cannot keep one of them.
  RepliesText Replies() const;
  // Writes them to `path`, replacing a file there only once the new one is
  // whole. A warning when refused or not written.
  Notice SaveReplies(const std::filesystem::path& path) const;
  // The name a replies file is offered under: the present time.
  std::string SuggestedRepliesName() const;

  // Why there is no report to save (no computation yet, or the last one did
  // not complete); nothing when there is one.
  Notice ReportRefusal() const;
  // The report of the last complete computation against the chosen grade,
  // and its points.
  ReportFiles Report() const;
  // Writes the report to `path`, the points, the angles, the drawing and the
  // CASS file beside it (PointsCsvBeside, AnglesCsvBeside, DxfBeside,
  // DatBeside), each replacing an existing file only once the new one is
  // whole. A warning when refused or not written (a point name the CASS file
  // cannot hold refuses them all, and none is written); else the question
  // whether to open the report now, naming the five files.
  Notice SaveReport(const std::filesystem::path& path) const;
  // The terminal's files of the last computation, when it is complete, each
  // written where `paths` says, replacing a file only once the new one is
  // whole. A point name the CASS file cannot hold refuses the CASS file
  // alone, named as given.
  ResultsWritten WriteResults(const ResultsPaths& paths) const;
  // The name a report is offered under: the time its computation began.
  std::string SuggestedReportName() const;
  // The points' file beside a report: the same name, ending in .csv; the
  // angles' file: the same name and "-角度.csv".
  static std::filesystem::path PointsCsvBeside(const std::filesystem::path& report);
  static std::filesystem::path AnglesCsvBeside(const std::filesystem::path& report);
  // The drawing and the CASS file beside a report: the same name, ending in
  // .dxf and .dat.
  static std::filesystem::path DxfBeside(const std::filesystem::path& report);
  static std::filesystem::path DatBeside(const std::filesystem::path& report);

  // The grade the report checks against; none: the report names the highest
  // grade passed.
  std::optional<Grade> ChosenGrade() const;
  void ChooseGrade(std::optional<Grade> grade);

  // The journal's folder, made if it is missing (to show it to the user).
  const std::filesystem::path& JournalFolder() const;
  std::filesystem::path MakeJournalFolder() const;

  // What the last computation found (after a fault: how far it got).
  const Results& LastResults() const { return results_; }
  // The replies of the last computation, or of the replies file opened since.
  const std::vector<RecordedReply>& LastReplies() const { return last_replies_; }
  // What the next computation will offer.
  const std::vector<RecordedReply>& Offered() const { return offered_; }

 private:
  void Tell(std::string_view message) const;
  // The report's files, to be saved as `report` and beside it.
  ReportFiles FilesFor(const std::filesystem::path& report) const;
  // One computation, journalled; `replies` suggested in the dialogs, or
  // answered, the way says; what the queue has left.
  ReplyQueue Run(Ui& ui, ReplyQueue replies, ReplayingUi::Way way);
  // The replies read, offered to the next computation; or why not.
  Notice Offer(RepliesOrError read, std::string_view shown_name);
  // The book's bytes and file name are kept with it, to be read again with
  // the header values its table sets.
  Notice OfferBook(fieldbook::ReductionOrError reduced, std::string_view shown_name, std::string bytes,
                   std::string file_name);
  // As OfferBook, from the book's bytes: a book refused that reduces station
  // by station is kept as BookStationsOnly says.
  Notice OfferBookBytes(std::string_view bytes, std::string_view file_name, std::string_view shown_name);
  // The book the stations table and the failures tell of: the one kept for
  // its stations alone, else the one pending; none.
  const fieldbook::Reduction* BookStations() const;
  // A pending book's table computing: its header values set, or why not.
  Notice SetPendingHeader(const std::vector<ReplyEdit>& edits);

  // A field book opened whose computation is still to come.
  struct PendingBook {
    fieldbook::Reduction reduction;
    std::vector<ReplyEdit> edits;  // the replies table's edits of its values, header values too
    std::string bytes;             // the book as read, to read again with other header values
    std::string file_name;         // as its reader names it
  };

  SessionSetup setup_;
  Network net_;
  Results results_;
  std::vector<RecordedReply> last_replies_;
  std::vector<RecordedReply> offered_;
  std::optional<PendingBook> pending_book_;
  std::vector<fieldbook::HeaderValue> book_header_;     // set on every book opened
  std::string book_refusal_;                            // why the last book could not be opened
  std::optional<fieldbook::Reduction> stations_only_;   // the last book, refused as no polygon, its stations alone
  std::optional<fieldbook::Reduction> last_reduction_;  // the book of the last computation
  std::optional<ReplyQueue> answering_;                 // the terminal's replies file, answering
  std::optional<Journal> record_;                       // one journal for the whole run
  std::optional<Grade> grade_;   // where there is no store to keep it
  std::string journal_refused_;  // the last reason a journal could not be made, once told
};

}  // namespace quorvel
