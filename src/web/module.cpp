// The page's WebAssembly module: the session and its computations behind
// Form1 in the browser. The page's scripts draw, ask and pick files; they call
// the functions below, and the module calls back into them (Module.page) for
// the dialogs, the writes to the window and the messages. What the page shows
// before the module arrives is made at build time by make_parts.cpp.
//
// A computation waits in its dialogs, so quorvel_compute is called
// asynchronously (Asyncify): each dialog returns to the page's event loop and
// the computation goes on where it stopped once the dialog is answered.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui.h"
#include "entry/prompts.h"
#include "entry/texts.h"
#include "report/report.h"
#include "session/reply_names.h"
#include "session/session.h"
#include "session/texts.h"

namespace quorvel {
namespace {

// The reply in memory the module owns (freed by the caller). A reply the page
// has at once (a script answering) comes back without leaving the module; a
// dialog the surveyor answers suspends the computation until then.
EM_JS(char*, PageInputBox, (const char* prompt, const char* suggested, int number), {
  return Asyncify.handleSleep((wakeUp) => {
    const give = (reply) => {
      const size = lengthBytesUTF8(reply) + 1;
      const text = _malloc(size);
      stringToUTF8(reply, text, size);
      wakeUp(text);
    };
    const reply = Module.page.inputBox(UTF8ToString(prompt), UTF8ToString(suggested), number !== 0);
    if (typeof reply === 'string') {
      give(reply);
    } else {
      reply.then(give);
    }
  });
});
// A message box, awaited: the computation goes on once it is closed.
EM_ASYNC_JS(void, PageMessage, (int kind, const char* text), {
  await Module.page.message(kind, UTF8ToString(text));
});
EM_JS(int, PageLoadGrade, (), { return Module.page.loadGrade(); });
EM_JS(void, PageSaveGrade, (int grade), { Module.page.saveGrade(grade); });

// The kinds of message box the page knows; the same numbers as page.js.
constexpr int kFault = 0;
constexpr int kInformation = 1;
constexpr int kWarning = 2;

// The window's writes since the page last took them (quorvel_take_writes):
// the page shows them before any dialog or message it shows and when the
// command ends, which is when the browser paints. A large computation
// answered by a script writes tens of thousands of times in between; only
// the last text of each field counts then.
struct Writes {
  std::array<std::string, kFieldCount + 1> text;
  std::array<bool, kFieldCount + 1> text_new{};
  std::array<std::string, kLabelCount + 1> caption;
  std::array<bool, kLabelCount + 1> caption_new{};
} writes;

class PageUi final : public Ui {
 public:
  std::string InputBox(std::string_view prompt, std::string_view suggested) override {
    // Every dialog but the point names' asks for a number (or a confirmation,
    // a number too): a phone then offers its number keys.
    const bool number = prompt != texts::NamePrompt;
    char* reply = PageInputBox(std::string(prompt).c_str(), std::string(suggested).c_str(), number ? 1 : 0);
    std::string text(reply);
    std::free(reply);
    return text;
  }
  void SetText(Field field, std::string_view text) override {
    const auto n = static_cast<std::size_t>(NumberOf(field));
    writes.text[n] = text;
    writes.text_new[n] = true;
  }
  void SetCaption(Label label, std::string_view text) override {
    const auto n = static_cast<std::size_t>(NumberOf(label));
    writes.caption[n] = text;
    writes.caption_new[n] = true;
  }
  void ReportError(std::string_view message) override { PageMessage(kFault, std::string(message).c_str()); }
};

// The page's scripts name a grade by its place in the texts' list of grades
// (kGrades, strictest first); -1: no grade chosen. Only here does a grade
// become a number, to cross into the page and back.
int PagePlaceOf(std::optional<Grade> grade) {
  if (!grade) return -1;
  for (std::size_t k = 0; k < kGrades.size(); ++k) {
    if (kGrades[k] == *grade) return static_cast<int>(k);
  }
  return -1;
}
std::optional<Grade> GradeAtPagePlace(int place) {
  if (place < 0 || place >= kGradeCount) return std::nullopt;
  return kGrades[static_cast<std::size_t>(place)];
}

Session& TheSession() {
  static Session session([] {
    SessionSetup setup;
    // The page's files, kept by the store in the browser's IndexedDB.
    setup.journal_folder = "/quorvel/replies";
    // The store commits every reply before the next dialog is shown (and
    // says at the next write when it could not); nothing to ask it per reply.
    setup.sync_journal = false;
    setup.tell = [](std::string_view message) { PageMessage(kWarning, std::string(message).c_str()); };
    setup.grades.load = [] { return GradeAtPagePlace(PageLoadGrade()); };
    setup.grades.save = [](std::optional<Grade> grade) { PageSaveGrade(PagePlaceOf(grade)); };
    setup.version = QUORVEL_VERSION;
    return setup;
  }());
  return session;
}

// What a call gives back to the page, read by quorvel_out and quorvel_out_size
// until the next call.
std::array<std::string, 10> out;

// The rows of the replies table while it is open.
std::vector<NamedReply> table;

// Four bytes, little end first, as the page packs a number.
std::size_t NumberAt(const char* at) {
  std::size_t size = 0;
  for (int k = 3; k >= 0; --k) size = (size << 8) | static_cast<unsigned char>(at[k]);
  return size;
}

int KindOf(const Notice& notice) {
  switch (notice.kind) {
    case Notice::Kind::None: return -1;
    case Notice::Kind::Information: return kInformation;
    case Notice::Kind::Warning: return kWarning;
    case Notice::Kind::Question: return kInformation;
  }
  return kWarning;
}

}  // namespace
}  // namespace quorvel

using quorvel::out;

extern "C" {

// The compute command (recompute = 0) or F5 (1): one whole computation.
EMSCRIPTEN_KEEPALIVE void quorvel_compute(int recompute) {
  quorvel::PageUi ui;
  if (recompute != 0) {
    quorvel::TheSession().Recompute(ui);
  } else {
    quorvel::TheSession().Compute(ui);
  }
}

// The replies table (F6), opened: -1, the rows kept in the module while it
// is open (quorvel_table_size, quorvel_table_rows, quorvel_table_find); or
// the kind of a refusal, its text in out[0]. The rows are the session's last
// replies; or, when `bytes` is given, those of that replies file (the journal
// kept from before the page was opened), read without offering them to
// anything. Only the rows in view go to the page: 100,000 triangles make
// 400,007 of them.
EMSCRIPTEN_KEEPALIVE int quorvel_table(const char* bytes, std::size_t size, const char* file_name) {
  std::optional<quorvel::Session> kept;
  if (bytes != nullptr) {
    kept.emplace(quorvel::SessionSetup{});
    kept->OpenReplies(std::string_view(bytes, size), file_name);
  }
  const quorvel::Session& session = kept ? *kept : quorvel::TheSession();
  if (const quorvel::Notice refused = session.TableRefusal()) {
    out[0] = refused.text;
    return quorvel::KindOf(refused);
  }
  quorvel::table = session.Table();
  return -1;
}

EMSCRIPTEN_KEEPALIVE int quorvel_table_size() { return static_cast<int>(quorvel::table.size()); }

// The rows `first` to `last` in out[0]: four texts a row (the name, what it
// is, the reply as typed, and "1" when the reply is a number, which all but
// the point names D1, D2 … are), each ended by a NUL, which no reply holds (a
// replies file refuses it, and a dialog's reply ends at it).
EMSCRIPTEN_KEEPALIVE void quorvel_table_rows(int first, int last) {
  std::string& texts = out[0];
  texts.clear();
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(quorvel::table.size()); ++i) {
    const quorvel::NamedReply& row = quorvel::table[static_cast<std::size_t>(i)];
    const std::optional<quorvel::prompts::Counted> counted = quorvel::prompts::CountedOf(row.name);
    const bool point_name = counted && counted->letter == 'D';
    // A field book's header values are words (等级, 起算点) or written as a book writes them (2″).
    const bool header = std::any_of(quorvel::session::kBookHeaderRows.begin(), quorvel::session::kBookHeaderRows.end(),
                                    [&](const auto& h) { return h.name == row.name; });
    for (const std::string_view text : {std::string_view(row.name), std::string_view(row.description),
                                        std::string_view(row.value), std::string_view(point_name || header ? "" : "1")}) {
      texts += text;
      texts += '\0';
    }
  }
}

// The row of the reply the search box names (the session's rule: blanks and
// full-width forms ignored, any case, B07 is B7); -1 when there is none.
EMSCRIPTEN_KEEPALIVE int quorvel_table_find(const char* typed) {
  const std::optional<std::size_t> row = quorvel::FindRow(quorvel::table, typed);
  return row ? static_cast<int>(*row) : -1;
}

// The table closed: its rows let go.
EMSCRIPTEN_KEEPALIVE void quorvel_table_close() { std::vector<quorvel::NamedReply>().swap(quorvel::table); }

// The table closed to compute: the compute command with the last replies,
// edited as the table's rows in `packed` were typed into (for each: the row's
// number in four bytes, little end first, the reply's length in four bytes,
// the reply); every dialog whose prompt matches is answered without being
// shown. A field book's header value refused: the kind of the message, its
// text in out[0], and nothing computed (the page opens the table again);
// else -1.
EMSCRIPTEN_KEEPALIVE int quorvel_compute_edited(const char* packed, std::size_t size) {
  std::vector<quorvel::RowValue> typed;
  for (std::size_t at = 0; size - at >= 8;) {
    const std::size_t row = quorvel::NumberAt(packed + at);
    const std::size_t length = quorvel::NumberAt(packed + at + 4);
    if (size - at - 8 < length) break;
    // A reply ends at a NUL, as it does typed in a dialog.
    std::string_view value(packed + at + 8, length);
    value = value.substr(0, value.find('\0'));
    at += 8 + length;
    typed.push_back({row, std::string(value)});
  }
  const std::vector<quorvel::ReplyEdit> edits = quorvel::EditsOf(quorvel::table, typed);
  quorvel_table_close();
  quorvel::PageUi ui;
  const quorvel::Notice refused = quorvel::TheSession().ComputeEdited(ui, edits);
  if (!refused) return -1;
  out[0] = refused.text;
  return quorvel::KindOf(refused);
}

// A replies file's bytes, offered by the next computation, or a field book's
// (told apart by the content): the kind of message to show (-1 none), its
// text in out[0].
EMSCRIPTEN_KEEPALIVE int quorvel_open_replies(const char* bytes, std::size_t size, const char* file_name) {
  const quorvel::Notice notice = quorvel::TheSession().OpenReplies(std::string_view(bytes, size), file_name);
  out[0] = notice.text;
  return quorvel::KindOf(notice);
}

// 1 when the file opened last was a field book whose computation is still to
// come: the page then opens the replies table filled with its values.
EMSCRIPTEN_KEEPALIVE int quorvel_book_pending() { return quorvel::TheSession().BookPending() ? 1 : 0; }

// The last replies as a replies file: -1 and the file in out[0] with its
// name in out[1]; or the kind of a refusal, its text in out[0].
EMSCRIPTEN_KEEPALIVE int quorvel_replies() {
  quorvel::RepliesText replies = quorvel::TheSession().Replies();
  if (replies.refusal) {
    out[0] = replies.refusal.text;
    return quorvel::KindOf(replies.refusal);
  }
  out[0] = std::move(replies.bytes);
  out[1] = quorvel::TheSession().SuggestedRepliesName();
  return -1;
}

// The report of the last complete computation: -1, the page in out[0] and
// its name in out[1], the points in out[2] and their file's name in out[3],
// the angles in out[4] and theirs in out[5], the drawing in out[6] and its
// name in out[7], the CASS file in out[8] and its name in out[9]; or the kind
// of a refusal, its text in out[0].
EMSCRIPTEN_KEEPALIVE int quorvel_report() {
  quorvel::ReportFiles files = quorvel::TheSession().Report();
  if (files.refusal) {
    out[0] = files.refusal.text;
    return quorvel::KindOf(files.refusal);
  }
  const std::filesystem::path name = quorvel::TheSession().SuggestedReportName();
  const auto text = [](const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
  };
  out[0] = std::move(files.html);
  out[1] = text(name);
  out[2] = std::move(files.points_csv);
  out[3] = text(quorvel::Session::PointsCsvBeside(name));
  out[4] = std::move(files.angles_csv);
  out[5] = text(quorvel::Session::AnglesCsvBeside(name));
  out[6] = std::move(files.dxf);
  out[7] = text(quorvel::Session::DxfBeside(name));
  out[8] = std::move(files.dat);
  out[9] = text(quorvel::Session::DatBeside(name));
  return -1;
}

EMSCRIPTEN_KEEPALIVE int quorvel_chosen_grade() { return quorvel::PagePlaceOf(quorvel::TheSession().ChosenGrade()); }

EMSCRIPTEN_KEEPALIVE void quorvel_choose_grade(int place) {
  quorvel::TheSession().ChooseGrade(quorvel::GradeAtPagePlace(place));
}

// The writes not taken yet, in out[0]: for each, 'T' (a field) or 'L' (a
// label), its number, the text's length in four bytes (little end first) and
// the text. Returns how many.
EMSCRIPTEN_KEEPALIVE int quorvel_take_writes() {
  std::string& packed = out[0];
  packed.clear();
  int count = 0;
  const auto put = [&](char kind, std::size_t n, const std::string& text) {
    packed += kind;
    packed += static_cast<char>(n);
    for (int shift = 0; shift < 32; shift += 8) packed += static_cast<char>((text.size() >> shift) & 0xFF);
    packed += text;
    ++count;
  };
  for (std::size_t n = 1; n < quorvel::writes.text.size(); ++n) {
    if (quorvel::writes.text_new[n]) put('T', n, quorvel::writes.text[n]);
    quorvel::writes.text_new[n] = false;
  }
  for (std::size_t n = 1; n < quorvel::writes.caption.size(); ++n) {
    if (quorvel::writes.caption_new[n]) put('L', n, quorvel::writes.caption[n]);
    quorvel::writes.caption_new[n] = false;
  }
  return count;
}

EMSCRIPTEN_KEEPALIVE const char* quorvel_out(int i) { return out.at(static_cast<std::size_t>(i)).data(); }

EMSCRIPTEN_KEEPALIVE std::size_t quorvel_out_size(int i) { return out.at(static_cast<std::size_t>(i)).size(); }

}  // extern "C"
