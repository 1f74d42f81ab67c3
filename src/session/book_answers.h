#pragma once
// A computation answered from a field book: the book's values found by the
// name of what each dialog asks (the prompt table's rule), in the real
// computation's own order, each confirmed with Enter, the listing's
// acknowledgements given; every dialog the book cannot answer is asked as
// usual. Beside the replaying decorators, owned by the session.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/results.h"
#include "core/ui.h"
#include "entry/prompts.h"
#include "fieldbook/fieldbook.h"
#include "record/replies_file.h"

namespace quorvel {

// The book's answers, dialog by dialog.
class BookAnswers {
 public:
  explicit BookAnswers(fieldbook::BookValues values);
  // The book's reply to this dialog, or nothing for a dialog it cannot answer.
  std::optional<std::string> Offer(std::string_view prompt);
  // Whether a computation has begun with these answers (its N was asked).
  bool Used() const { return used_; }
  // The reply typed to the dialog the book could not answer.
  void Typed(std::string_view reply);
  // The book's values as the computation was answered from them (its names
  // in the order asked).
  const fieldbook::BookValues& Values() const { return values_; }

 private:
  // The starting coordinates as given, by the book or typed: Xb, Yb, Xc, Yc.
  // They decide the order in which the point names are asked.
  std::array<std::string, 4> coordinates_;
  std::optional<std::size_t> asked_coordinate_;  // the last value asked, where one of them
  fieldbook::BookValues values_;
  prompts::Counter counter_;
  bool answered_last_ = false;  // the last value asked was answered from the book
  bool used_ = false;
};

// Answers every dialog the book can without opening it (the inner Ui is told
// it was Answered); every other dialog, and every other operation, is the
// inner one's.
class BookUi final : public ForwardingUi {
 public:
  BookUi(Ui& inner, fieldbook::BookValues values) : ForwardingUi(inner), answers_(std::move(values)) {}
  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override;
  bool Used() const { return answers_.Used(); }
  const fieldbook::BookValues& Values() const { return answers_.Values(); }

 private:
  BookAnswers answers_;
};

// A complete computation answered from the book names its known points as
// the book does: the second known point of the outer side case (B, the outer
// point after A) and the first of the central side case (A), which the
// computation never asks a name for. Only where the computation took every
// point name from the book; otherwise the results keep their letters.
void NameKnownPoints(const fieldbook::BookValues& values, Results& results);

// The replies a computation from the book is given, confirmations and the
// listing's acknowledgements included, as a replies file would hold them:
// the real computation is run with the book answering and every dialog the
// book cannot answer given the empty reply.
std::vector<RecordedReply> BookReplies(const fieldbook::Reduction& reduction);

}  // namespace quorvel
