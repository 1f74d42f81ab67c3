#include "session/session.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "compute/compute.h"
#include "core/utf8.h"
#include "export/export.h"
#include "files/files.h"
#include "session/book_answers.h"
#include "session/texts.h"
#include "standard/standard.h"

namespace quorvel {

namespace {

Notice Said(Notice::Kind kind, std::string text) { return {kind, std::move(text)}; }
Notice Warning(std::string_view text) { return Said(Notice::Kind::Warning, std::string(text)); }

// A path's UTF-8 text (on POSIX, its bytes as they are).
std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A path as a message shows it: its UTF-8 text, anything else made visible.
std::string Shown(const std::filesystem::path& path) { return ShownInLine(Utf8Of(path)); }

// How much of a file tells a field book from a replies file.
constexpr std::size_t kBookHead = std::size_t{1} << 16;

// Why a book on the disk cannot be had (refused beyond kMaxRepliesBytes), in
// the files' words; nothing when it was read whole.
std::optional<std::string> BookFileRefusal(const std::filesystem::path& path, const files::WholeFile& file) {
  const std::string name = Utf8Of(path);
  if (file.too_big) return ShownInLine(name) + ": " + std::string(session::kBookTooBig);
  if (file.error) return ShownInLine(name) + ": " + files::Reason(file.error);
  return std::nullopt;
}

// A book's stations each reduced on its own, the header values given set
// first as for the whole book; none where they do not reduce.
std::optional<fieldbook::Reduction> StationsAlone(std::string_view bytes, std::string_view file_name,
                                                  const std::vector<fieldbook::HeaderValue>& header) {
  fieldbook::BookOrError read = fieldbook::ParseFieldBook(bytes, file_name);
  if (!read.ok()) return std::nullopt;
  for (const fieldbook::HeaderValue& value : header) {
    if (fieldbook::SetHeader(*read.book, value.name, value.value)) return std::nullopt;
  }
  fieldbook::ReductionOrError reduced = fieldbook::ReduceStations(std::move(*read.book));
  if (!reduced.ok()) return std::nullopt;
  return std::move(*reduced.reduction);
}

}  // namespace

Notice Unasked(Notice said) {
  if (said.kind == Notice::Kind::Information && !said.show_table) return {};
  return said;
}

Session::Session(SessionSetup setup) : setup_(std::move(setup)) {
  if (!setup_.clock) setup_.clock = [] { return std::chrono::system_clock::now(); };
}

void Session::Tell(std::string_view message) const {
  if (setup_.tell) setup_.tell(message);
}

void Session::Compute(Ui& ui) {
  if (answering_) {
    // The terminal's replies file answers, one computation after another.
    offered_.clear();
    ReplyQueue left = Run(ui, std::move(*answering_), ReplayingUi::Way::Answer);
    answering_.reset();
    if (!left.Exhausted()) answering_ = std::move(left);
    return;
  }
  Run(ui, ReplyQueue(std::exchange(offered_, {})), ReplayingUi::Way::Suggest);
}

void Session::Recompute(Ui& ui) { Run(ui, ReplyQueue(last_replies_), ReplayingUi::Way::Suggest); }

std::optional<std::string> Session::AnswerWithOffered(const std::vector<ReplyEdit>& edits) {
  EditedReplies edited = EditReplies(offered_, edits);
  if (!edited.unknown.empty()) return std::move(edited.unknown);
  last_replies_ = edited.replies;
  offered_.clear();
  answering_.emplace(std::move(edited.replies));
  return std::nullopt;
}

bool Session::AnswersLeft() const { return (answering_ && !answering_->Exhausted()) || pending_book_; }

Notice Session::RecordTo(const std::filesystem::path& file) {
  JournalOptions options;
  options.sync = setup_.sync_journal;
  options.on_failure = [this](const std::string& message) { Tell(message); };
  JournalOrError created = Journal::Create(file, std::move(options));
  if (!created.journal) return Warning(created.error);
  record_ = std::move(created.journal);
  return {};
}

namespace {

// The table's header rows are the book's header values, in its order.
static_assert([] {
  for (std::size_t k = 0; k < session::kBookHeaderRows.size(); ++k)
    if (session::kBookHeaderRows[k].name != fieldbook::kHeaderNames[k]) return false;
  return session::kBookHeaderRows.size() == fieldbook::kHeaderNames.size();
}());

bool IsBookHeaderName(std::string_view name) {
  return std::find(fieldbook::kHeaderNames.begin(), fieldbook::kHeaderNames.end(), name) != fieldbook::kHeaderNames.end();
}

// A name that counts points or triangles: D3, B7 (not N, nor a starting value).
bool IsNumberedName(std::string_view name) { return prompts::CountedOf(name).has_value(); }

// Why one of the header values is refused, each read as the book's own line
// (the terminal's --set) would read it; nothing when none is.
std::optional<std::string> HeaderRefusal(const std::vector<ReplyEdit>& values) {
  fieldbook::FieldBook scratch;
  for (const ReplyEdit& value : values) {
    if (std::optional<std::string> error = fieldbook::SetHeader(scratch, value.name, value.value))
      return ShownInLine(value.name + "=" + value.value, 40) + "：" + *error;
  }
  return std::nullopt;
}

// Each edit's last value by name, later ones replacing earlier ones, in the
// order first given.
std::vector<ReplyEdit> Merged(std::vector<ReplyEdit> kept, const std::vector<ReplyEdit>& added) {
  for (const ReplyEdit& edit : added) {
    auto same = std::find_if(kept.begin(), kept.end(), [&](const ReplyEdit& k) { return k.name == edit.name; });
    if (same != kept.end()) {
      same->value = edit.value;
    } else {
      kept.push_back(edit);
    }
  }
  return kept;
}

}  // namespace

std::vector<NamedReply> Session::Table() const {
  std::vector<NamedReply> rows = NameReplies(last_replies_);
  if (!pending_book_) return rows;
  auto after = std::find_if(rows.begin(), rows.end(), [](const NamedReply& row) { return IsNumberedName(row.name); });
  if (after == rows.end()) {
    // The book's answers stopped at a starting value it lacks (a GSI file
    // has none): every starting value is a row, the book's or empty, so
    // that all of them can be typed here.
    const fieldbook::BookValues book = fieldbook::ValuesOf(pending_book_->reduction);
    for (const prompts::Starting& value : prompts::kStartingData) {
      if (std::any_of(rows.begin(), rows.end(), [&](const NamedReply& row) { return row.name == value.name; }))
        continue;
      const std::string* given = book.Find(value.name);
      rows.push_back({std::string(value.name), std::string(value.description), given ? *given : std::string(),
                      static_cast<std::size_t>(-1)});
    }
    after = rows.end();
  }
  // The book's header values after the starting data, before the point names.
  std::vector<NamedReply> header;
  for (const session::BookHeaderRow& row : session::kBookHeaderRows) {
    header.push_back({std::string(row.name), std::string(row.description),
                      fieldbook::HeaderValueOf(pending_book_->reduction.book, row.name), static_cast<std::size_t>(-1)});
  }
  rows.insert(after, header.begin(), header.end());
  // What was typed before a refusal, shown again.
  for (const ReplyEdit& edit : pending_book_->edits) {
    for (NamedReply& row : rows)
      if (row.name == edit.name) row.value = edit.value;
  }
  return rows;
}

Notice Session::TableRefusal() const {
  return HasNamedReplies(last_replies_) ? Notice{} : Warning(session::kNoTable);
}

Notice Session::ComputeEdited(Ui& ui, const std::vector<ReplyEdit>& edits) {
  if (pending_book_) {
    // A field book's table: the book's values by name, as edited, answer the
    // computation; what the book lacks and the table left empty is asked.
    // What was typed before a refusal counts as typed again.
    pending_book_->edits = Merged(std::move(pending_book_->edits), edits);
    if (Notice refused = SetPendingHeader(pending_book_->edits)) return refused;
    offered_.clear();
    Run(ui, ReplyQueue(), ReplayingUi::Way::Answer);
    return {};
  }
  offered_.clear();
  Run(ui, ReplyQueue(EditReplies(last_replies_, edits).replies), ReplayingUi::Way::Answer);
  return {};
}

Notice Session::SetPendingHeader(const std::vector<ReplyEdit>& edits) {
  std::vector<ReplyEdit> typed;
  for (const ReplyEdit& edit : edits)
    if (IsBookHeaderName(edit.name)) typed.push_back(edit);
  if (typed.empty()) return {};
  const auto again = [](Notice refused) {
    refused.show_table = true;  // the table again, with what was typed
    return refused;
  };
  if (std::optional<std::string> refused = HeaderRefusal(typed)) return again(Warning(std::move(*refused)));
  std::vector<fieldbook::HeaderValue> header = book_header_;
  for (const ReplyEdit& value : typed) header.push_back({value.name, value.value});
  fieldbook::ReductionOrError reduced =
      fieldbook::ReduceFieldBook(pending_book_->bytes, pending_book_->file_name, header);
  if (!reduced.ok()) return again(Warning(std::string(session::kBookRefused) + reduced.error));
  // Another starting point numbers the points and the triangles otherwise:
  // a point name or an angle typed by its old number would answer another.
  if (reduced.reduction->network.outer != pending_book_->reduction.network.outer) {
    const std::vector<NamedReply> shown = NameReplies(last_replies_);  // the book's rows, as the table shows them
    for (const ReplyEdit& edit : edits) {
      if (!IsNumberedName(edit.name)) continue;
      const auto row = std::find_if(shown.begin(), shown.end(), [&](const NamedReply& r) { return r.name == edit.name; });
      if (row == shown.end() || row->value != edit.value) return again(Warning(session::kBookRenumbered));
    }
  }
  pending_book_->reduction = std::move(*reduced.reduction);
  return {};
}

ReplyQueue Session::Run(Ui& ui, ReplyQueue replies, ReplayingUi::Way way) {
  // The run's one journal (the terminal's), or a new file in the folder.
  Journal* journal = record_ ? &*record_ : nullptr;
  JournalOrError made;
  if (journal == nullptr && !setup_.journal_folder.empty()) {
    JournalOptions options;
    options.sync = setup_.sync_journal;
    options.on_failure = [this](const std::string& message) { Tell(message); };
    made = Journal::CreateInFolder(setup_.journal_folder, setup_.clock(), std::move(options));
    // A folder that cannot take a journal is told once, not before every computation.
    if (!made.journal && made.error != journal_refused_) {
      journal_refused_ = made.error;
      Tell(made.error);
    }
    if (made.journal) journal = &*made.journal;
  }
  // A field book answers what it holds below everything else: the journal
  // keeps its replies as if typed, and what it lacks is asked as usual.
  std::optional<BookUi> book;
  last_reduction_.reset();
  if (pending_book_) {
    fieldbook::BookValues values = fieldbook::ValuesOf(pending_book_->reduction);
    for (const ReplyEdit& edit : pending_book_->edits) values.Set(edit.name, edit.value);
    book.emplace(ui, std::move(values));
    last_reduction_ = std::move(pending_book_->reduction);
    pending_book_.reset();
  }
  Ui& asked = book ? static_cast<Ui&>(*book) : ui;
  // The journal keeps what the computation was given, shown or answered.
  if (way == ReplayingUi::Way::Answer) {
    ReplayingUi answering(asked, std::move(replies), way);
    RecordingUi recording(answering, journal);
    results_ = ComputeNetwork(recording, net_);
    last_replies_ = recording.Replies();
    if (book) NameKnownPoints(book->Values(), results_);
    return answering.TakeQueue();
  }
  RecordingUi recording(asked, journal);
  ReplayingUi suggesting(recording, std::move(replies), way);
  results_ = ComputeNetwork(suggesting, net_);
  last_replies_ = recording.Replies();
  // The outputs name every point as the book does.
  if (book) NameKnownPoints(book->Values(), results_);
  return suggesting.TakeQueue();
}

Notice Session::OpenReplies(const std::filesystem::path& path) {
  // Read once: a field book is told from a replies file by its content.
  const files::WholeFile file = files::ReadWhole(path, kMaxRepliesBytes);
  if (!file.error && !file.too_big && fieldbook::LooksLikeFieldBook(std::string_view(file.bytes).substr(0, kBookHead)))
    return OfferBookBytes(file.bytes, Utf8Of(path), Shown(path.filename()));
  return Offer(RepliesOf(path, file), Shown(path.filename()));
}

Notice Session::OpenReplies(std::string_view bytes, std::string_view file_name) {
  if (fieldbook::LooksLikeFieldBook(bytes)) return OpenFieldBook(bytes, file_name);
  return Offer(ParseReplies(bytes, file_name), ShownInLine(file_name));
}

Notice Session::OpenRepliesFile(const std::filesystem::path& path) {
  return Offer(ReadRepliesFile(path), Shown(path.filename()));
}

Notice Session::OpenFieldBook(const std::filesystem::path& path) {
  const files::WholeFile file = files::ReadWhole(path, kMaxRepliesBytes);
  if (std::optional<std::string> refused = BookFileRefusal(path, file)) {
    stations_only_.reset();
    return OfferBook({std::nullopt, std::move(*refused)}, Shown(path.filename()), {}, {});
  }
  return OfferBookBytes(file.bytes, Utf8Of(path), Shown(path.filename()));
}

Notice Session::OpenFieldBook(std::string_view bytes, std::string_view file_name) {
  return OfferBookBytes(bytes, file_name, ShownInLine(file_name));
}

Notice Session::OfferBookBytes(std::string_view bytes, std::string_view file_name, std::string_view shown_name) {
  fieldbook::ReductionOrError reduced = fieldbook::ReduceFieldBook(bytes, file_name, book_header_);
  std::optional<fieldbook::Reduction> alone;
  if (!reduced.ok()) alone = StationsAlone(bytes, file_name, book_header_);
  Notice said = OfferBook(std::move(reduced), shown_name, std::string(bytes), std::string(file_name));
  stations_only_ = std::move(alone);
  return said;
}

const fieldbook::Reduction* Session::BookStations() const {
  if (stations_only_) return &*stations_only_;
  return pending_book_ ? &pending_book_->reduction : nullptr;
}

std::optional<std::string> Session::SetBookHeader(const std::vector<ReplyEdit>& values) {
  if (std::optional<std::string> refused = HeaderRefusal(values)) return refused;
  std::vector<fieldbook::HeaderValue> header;
  for (const ReplyEdit& value : values) header.push_back({value.name, value.value});
  book_header_ = std::move(header);
  return std::nullopt;
}

Notice Session::OfferBook(fieldbook::ReductionOrError reduced, std::string_view shown_name, std::string bytes,
                          std::string file_name) {
  if (!reduced.ok()) {
    book_refusal_ = reduced.error;
    return Warning(std::string(session::kBookRefused) + reduced.error);
  }
  book_refusal_.clear();
  const fieldbook::BookChecks checks = fieldbook::CheckBook(*reduced.reduction, ChosenGrade());
  std::string text = fieldbook::BookSummary(*reduced.reduction, checks, shown_name);
  text += "\n";
  text += session::kBookOpened;
  last_replies_ = BookReplies(*reduced.reduction);
  offered_ = last_replies_;
  pending_book_.emplace(PendingBook{std::move(*reduced.reduction), {}, std::move(bytes), std::move(file_name)});
  Notice opened = Said(Notice::Kind::Information, std::move(text));
  opened.show_table = true;
  return opened;
}

std::vector<std::string> Session::BookNotes() const {
  if (!pending_book_) return {};
  return fieldbook::ReadingNotes(pending_book_->reduction);
}

std::vector<std::string> Session::BookFailures() const {
  std::vector<std::string> lines;
  const fieldbook::Reduction* reduction = BookStations();
  if (reduction == nullptr) return lines;
  const fieldbook::BookChecks checks = fieldbook::CheckBook(*reduction, ChosenGrade());
  for (const fieldbook::CheckFailure& failure : checks.Told().failures)
    lines.push_back(fieldbook::FailureText(failure, checks.Told().grade, reduction->book.instrument));
  return lines;
}

std::optional<std::string> Session::WriteStations(const std::string& path) const {
  const fieldbook::Reduction* reduction = BookStations();
  if (reduction == nullptr) return std::string(session::kNoStations);
  std::string bytes;
  try {
    bytes = StationsCsv(*reduction, fieldbook::CheckBook(*reduction, ChosenGrade()));
  } catch (const std::invalid_argument& e) {
    return std::string(e.what());
  }
  return WriteFileReplacing(FileNamed(path), bytes);
}

std::vector<std::string> Session::BookPlan() const {
  const fieldbook::Reduction* reduction = BookStations();
  if (reduction == nullptr) return {};
  return fieldbook::PlanLines(*reduction, fieldbook::CheckBook(*reduction, ChosenGrade()).Told());
}

Notice Session::Offer(RepliesOrError read, std::string_view shown_name) {
  if (!read.ok()) return Warning(read.error);
  stations_only_.reset();
  const std::size_t count = read.replies.size();
  last_replies_ = read.replies;
  offered_ = std::move(read.replies);
  pending_book_.reset();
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
                     const fieldbook::Reduction* reduction) {
  // The grade the book names is the survey's: without a grade chosen, the
  // network is checked against it too, so that one report judges by one grade.
  if (!grade && reduction != nullptr && reduction->book.grade) grade = reduction->book.grade;
  ReportFiles files;
  try {
    files.html = ReportHtml(results, grade, version, reduction);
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
  ReportFiles files = ReportOf(results_, ChosenGrade(), setup_.version, LastReduction());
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

ResultsWritten Session::WriteResults(const ResultsPaths& paths) const {
  ResultsWritten out;
  if (!results_.complete ||
      (paths.report.empty() && paths.points_csv.empty() && paths.angles_csv.empty() && paths.dxf.empty() &&
       paths.dat.empty())) {
    return out;
  }
  const ReportFiles files = ReportOf(results_, ChosenGrade(), setup_.version, LastReduction());
  if (files.refusal) {
    out.errors.push_back(files.refusal.text);
    return out;
  }
  const auto write = [&](const std::string& path, const std::string& bytes) {
    if (path.empty()) return;
    if (std::optional<std::string> error = WriteFileReplacing(FileNamed(path), bytes))
      out.errors.push_back(std::move(*error));
  };
  write(paths.report, files.html);
  write(paths.points_csv, files.points_csv);
  write(paths.angles_csv, files.angles_csv);
  write(paths.dxf, files.dxf);
  if (!paths.dat.empty() && files.dat_refused) {
    out.errors.push_back(DatRefusal(*files.dat_refused, paths.dat));
  } else {
    write(paths.dat, files.dat);
  }
  return out;
}

std::filesystem::path FileNamed(const std::string& name) {
  try {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
  } catch (const std::exception&) {
    return std::filesystem::path(name);  // not UTF-8: as the system reads it
  }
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
