#include "session/session.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "compute/compute.h"
#include "export/export.h"
#include "files/files.h"
#include "record/journal.h"
#include "record/replay.h"
#include "record/text.h"
#include "session/texts.h"

namespace quorvel {

namespace {

Notice Said(Notice::Kind kind, std::string text) { return {kind, std::move(text)}; }
Notice Warning(std::string_view text) { return Said(Notice::Kind::Warning, std::string(text)); }

// A path as a message shows it: its UTF-8 text, anything else made visible.
std::string Shown(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return record_detail::Shown(std::string(text.begin(), text.end()));
}

}  // namespace

Session::Session(SessionSetup setup) : setup_(std::move(setup)) {
  if (!setup_.clock) setup_.clock = [] { return std::chrono::system_clock::now(); };
}

void Session::Tell(std::string_view message) const {
  if (setup_.tell) setup_.tell(message);
}

void Session::Compute(Ui& ui) { Run(ui, std::exchange(offered_, {}), false); }

void Session::Recompute(Ui& ui) { Run(ui, last_replies_, false); }

std::vector<NamedReply> Session::Table() const { return NameReplies(last_replies_); }

Notice Session::TableRefusal() const {
  return HasNamedReplies(last_replies_) ? Notice{} : Warning(session::kNoTable);
}

void Session::ComputeEdited(Ui& ui, const std::vector<ReplyEdit>& edits) {
  offered_.clear();
  if (book_pending_) {
    // A field book's table: the book's values by name, as edited, answer the
    // computation; what the book lacks and the table left empty is asked.
    book_edits_ = edits;
    Run(ui, {}, true);
    return;
  }
  Run(ui, EditReplies(last_replies_, edits).replies, true);
}

void Session::Run(Ui& ui, std::vector<RecordedReply> replies, bool answer) {
  JournalOrError journal;
  if (!setup_.journal_folder.empty()) {
    JournalOptions options;
    options.sync = setup_.sync_journal;
    options.on_failure = [this](const std::string& message) { Tell(message); };
    journal = Journal::CreateInFolder(setup_.journal_folder, setup_.clock(), std::move(options));
    // A folder that cannot take a journal is told once, not before every computation.
    if (!journal.journal && journal.error != journal_refused_) {
      journal_refused_ = journal.error;
      Tell(journal.error);
    }
  }
  // A field book answers what it holds below everything else: the journal
  // keeps its replies as if typed, and what it lacks is asked as usual.
  std::optional<fieldbook::BookUi> book;
  if (book_pending_) {
    fieldbook::BookValues values = fieldbook::ValuesOf(*book_);
    for (const ReplyEdit& edit : book_edits_) values.Set(edit.name, edit.value);
    book.emplace(ui, std::move(values));
  }
  book_edits_.clear();
  Ui& asked = book ? static_cast<Ui&>(*book) : ui;
  if (book_pending_) {
    last_book_ = std::move(book_);
  } else {
    last_book_.reset();
  }
  book_.reset();
  book_pending_ = false;
  // The journal keeps what the computation was given, shown or answered.
  if (answer) {
    AnsweringUi answering(asked, ReplyQueue(std::move(replies)));
    RecordingUi recording(answering, journal.journal ? &*journal.journal : nullptr);
    results_ = ComputeNetwork(recording, net_);
    last_replies_ = recording.Replies();
  } else {
    RecordingUi recording(asked, journal.journal ? &*journal.journal : nullptr);
    SuggestingUi suggesting(recording, ReplyQueue(std::move(replies)));
    results_ = ComputeNetwork(suggesting, net_);
    last_replies_ = recording.Replies();
  }
}

Notice Session::OpenReplies(const std::filesystem::path& path) {
  if (fieldbook::IsFieldBookFile(path)) return OpenFieldBook(path);
  return Offer(ReadRepliesFile(path), Shown(path.filename()));
}

Notice Session::OpenReplies(std::string_view bytes, std::string_view file_name) {
  if (fieldbook::LooksLikeFieldBook(bytes)) return OpenFieldBook(bytes, file_name);
  return Offer(ParseReplies(bytes, file_name), record_detail::Shown(file_name));
}

Notice Session::OpenFieldBook(const std::filesystem::path& path) {
  return OfferBook(fieldbook::ReduceFieldBookFile(path), Shown(path.filename()));
}

Notice Session::OpenFieldBook(std::string_view bytes, std::string_view file_name) {
  return OfferBook(fieldbook::ReduceFieldBook(bytes, file_name), record_detail::Shown(file_name));
}

Notice Session::OfferBook(fieldbook::ReductionOrError reduced, std::string_view shown_name) {
  if (!reduced.ok()) return Warning(std::string(session::kBookRefused) + reduced.error);
  const std::optional<Grade> grade = ChosenGrade();
  const std::optional<int> grade_index =
      grade ? fieldbook::GradeIndex(NameOf(*grade)) : std::optional<int>();
  const fieldbook::BookChecks checks = fieldbook::CheckBook(*reduced.reduction, grade_index);
  std::string text = fieldbook::BookSummary(*reduced.reduction, checks, shown_name);
  text += "\n";
  text += session::kBookOpened;
  last_replies_ = fieldbook::BookReplies(*reduced.reduction);
  offered_ = last_replies_;
  book_ = std::move(reduced.reduction);
  book_pending_ = true;
  return Said(Notice::Kind::Information, std::move(text));
}

Notice Session::Offer(RepliesOrError read, std::string_view shown_name) {
  if (!read.ok()) return Warning(read.error);
  const std::size_t count = read.replies.size();
  last_replies_ = read.replies;
  offered_ = std::move(read.replies);
  book_.reset();
  book_pending_ = false;
  return Said(Notice::Kind::Information, session::RepliesOpened(shown_name, count));
}

RepliesText Session::Replies() const {
  if (last_replies_.empty()) return {{}, Warning(session::kNoReplies)};
  if (KeepableCount(last_replies_) != last_replies_.size()) return {{}, Warning(session::kRepliesNotKeepable)};
  return {FormatReplies(last_replies_), {}};
}

Notice Session::SaveReplies(const std::filesystem::path& path) const {
  RepliesText replies = Replies();
  if (replies.refusal) return replies.refusal;
  if (auto error = WriteFileReplacing(path, replies.bytes)) return Warning(*error);
  return {};
}

std::string Session::SuggestedRepliesName() const { return TimestampedFileName(setup_.clock()); }

Notice Session::ReportRefusal() const {
  if (results_.complete) return {};
  return Warning(results_.started == 0 ? session::kNoComputation : session::kIncompleteComputation);
}

ReportFiles ReportOf(const Results& results, std::optional<Grade> grade, std::string_view version,
                     const fieldbook::Reduction* book) {
  // The grade the book names is the survey's: without a grade chosen, the
  // network is checked against it too, so that one report judges by one grade.
  if (!grade && book != nullptr && book->book.grade) {
    grade = GradeFromName(fieldbook::kGradeNames[static_cast<std::size_t>(*book->book.grade)]);
  }
  ReportFiles files;
  try {
    files.html = ReportHtml(results, grade, version, book);
    files.points_csv = PointsCsv(results);
    files.angles_csv = AnglesCsv(results, grade);
    files.dxf = NetworkDxf(results);
    CassPoints dat = PointsDat(results);
    files.dat = std::move(dat.bytes);
    files.dat_refused = std::move(dat.refused_point);
  } catch (const std::invalid_argument& e) {
    ReportFiles refused;
    refused.refusal = Warning(e.what());
    return refused;
  }
  return files;
}

ReportFiles Session::FilesFor(const std::filesystem::path& report) const {
  ReportFiles refused;
  if (Notice why = ReportRefusal()) {
    refused.refusal = std::move(why);
    return refused;
  }
  ReportFiles files = ReportOf(results_, ChosenGrade(), setup_.version, LastBook());
  if (files.dat_refused) {
    refused.refusal = Warning(DatRefusal(*files.dat_refused, Shown(DatBeside(report))));
    return refused;
  }
  return files;
}

ReportFiles Session::Report() const { return FilesFor(SuggestedReportName()); }

Notice Session::SaveReport(const std::filesystem::path& path) const {
  const ReportFiles files = FilesFor(path);
  if (files.refusal) return files.refusal;
  const std::filesystem::path points = PointsCsvBeside(path);
  const std::filesystem::path angles = AnglesCsvBeside(path);
  const std::filesystem::path dxf = DxfBeside(path);
  const std::filesystem::path dat = DatBeside(path);
  for (const auto& [file, bytes] : {std::pair{&path, &files.html}, std::pair{&points, &files.points_csv},
                                    std::pair{&angles, &files.angles_csv}, std::pair{&dxf, &files.dxf},
                                    std::pair{&dat, &files.dat}}) {
    if (auto error = WriteFileReplacing(*file, *bytes)) return Warning(*error);
  }
  return Said(Notice::Kind::Question,
              session::ReportSaved(Shown(path), Shown(points), Shown(angles), Shown(dxf), Shown(dat)));
}

std::string Session::SuggestedReportName() const {
  return "quorvel-" + FileTimestamp(std::chrono::system_clock::from_time_t(results_.started)) + ".html";
}

std::filesystem::path Session::PointsCsvBeside(const std::filesystem::path& report) {
  std::filesystem::path csv = report;
  return csv.replace_extension(".csv");
}

std::filesystem::path Session::AnglesCsvBeside(const std::filesystem::path& report) {
  std::filesystem::path csv = report;
  csv.replace_extension();
  return csv += session::kAnglesCsvEnding;
}

std::filesystem::path Session::DxfBeside(const std::filesystem::path& report) {
  std::filesystem::path dxf = report;
  return dxf.replace_extension(".dxf");
}

std::filesystem::path Session::DatBeside(const std::filesystem::path& report) {
  std::filesystem::path dat = report;
  return dat.replace_extension(".dat");
}

std::optional<Grade> Session::ChosenGrade() const { return setup_.grades.load ? setup_.grades.load() : grade_; }

void Session::ChooseGrade(std::optional<Grade> grade) {
  grade_ = grade;
  if (setup_.grades.save) setup_.grades.save(grade);
}

const std::filesystem::path& Session::JournalFolder() const { return setup_.journal_folder; }

std::filesystem::path Session::MakeJournalFolder() const {
  files::CreateFolders(setup_.journal_folder);  // a folder that cannot be made shows as missing
  return setup_.journal_folder;
}

}  // namespace quorvel
