// The book's answers, dialog by dialog: only what the book gives is
// answered, a value it gave is confirmed with Enter, a value it lacks is
// left to the person (confirmation and all), the listing is acknowledged;
// the decorator tells the inner Ui of every answer instead of asking.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "coords/coords.h"
#include "entry/texts.h"
#include "session/book_answers.h"

namespace quorvel {
namespace {

fieldbook::BookValues TwoTriangles() {
  fieldbook::BookValues values;
  values.values = {{"N", "2"}, {"Xa", "6000"}};  // no Ya
  values.names = {"Q1"};                          // D1 only
  values.angles = {{"60.0000", "60.0001", "59.5959"}};  // triangle 1 only
  values.missing = {"Ya"};
  return values;
}

TEST(BookAnswers, AnswerOnlyWhatTheBookGives) {
  const std::optional<std::string> none;
  const struct {
    std::string_view prompt;
    std::optional<std::string> offered;
  } dialogs[] = {
      {texts::NPrompt, "2"},
      {texts::Xa.prompt, "6000"},
      {texts::Xa.confirm, ""},        // the book's value confirmed with Enter
      {texts::Ya.prompt, none},       // the book lacks it: the person types it
      {texts::Ya.confirm, none},      // and confirms it
      {texts::Ya.reenter, none},
      {texts::Ya.confirm_again, none},
      {texts::NamePrompt, "Q1"},
      {texts::NamePrompt, none},      // D2: not in the book
      {texts::AngleA.prompt, "60.0000"},
      {texts::AngleA.confirm, ""},
      {texts::AngleB.prompt, "60.0001"},
      {texts::AngleB.confirm, ""},
      {texts::AngleA.prompt, none},   // triangle 2: not in the book
      {texts::AngleA.confirm, none},
      {PacingPrompt, ""},             // the listing acknowledged
      {"请输入别的", none},
  };
  BookAnswers answers(TwoTriangles());
  EXPECT_FALSE(answers.Used());
  for (const auto& d : dialogs) {
    SCOPED_TRACE(std::string(d.prompt));
    EXPECT_EQ(answers.Offer(d.prompt), d.offered);
    EXPECT_TRUE(answers.Used());  // from N on
  }
}

// The inner Ui: what it was asked, and what it was told was answered.
struct Watching final : Ui {
  std::string InputBox(std::string_view prompt, std::string_view) override {
    asked.emplace_back(prompt);
    return "typed";
  }
  void SetText(Field, std::string_view) override {}
  void SetCaption(Label, std::string_view) override {}
  void ReportError(std::string_view) override {}
  void Answered(std::string_view prompt, std::string_view reply) override {
    answered.push_back(std::string(prompt) + "=" + std::string(reply));
  }
  std::vector<std::string> asked, answered;
};

TEST(BookUi, AnswersWithoutAskingAndTellsTheInnerUi) {
  Watching inner;
  BookUi book(inner, TwoTriangles());
  EXPECT_EQ(book.InputBox(texts::NPrompt), "2");
  EXPECT_EQ(book.InputBox(texts::Ya.prompt), "typed");
  EXPECT_EQ(book.InputBox(texts::Xa.prompt), "6000");
  EXPECT_EQ(inner.asked, (std::vector<std::string>{std::string(texts::Ya.prompt)}));
  EXPECT_EQ(inner.answered,
            (std::vector<std::string>{std::string(texts::NPrompt) + "=2", std::string(texts::Xa.prompt) + "=6000"}));
}

}  // namespace
}  // namespace quorvel
