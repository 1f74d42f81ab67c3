#pragma once
// One computation in the window, checked against the terminal front end run
// with the same replies: the prompts, what the window shows while each dialog
// waits, the texts at the end, every write painted before the next dialog.
#include <QLabel>
#include <QtTest>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dialog_driver.h"
#include "scenarios.h"
#include "support/console_runner.h"

namespace quorvel::testing {

// What the terminal front end asks and writes for the same replies: each
// dialog with the window's texts while it waits, and the texts at the end.
struct Expected {
  std::vector<std::pair<QString, WindowState>> dialogs;
  WindowState final_state;
  QStringList errors;
};

// The replies of a whole computation, for the dialog driver.
inline QStringList RepliesOf(const quorvel::testing::Entry& e) {
  return quorvel::testing::ToQt(quorvel::testing::Replies(e));
}

inline Expected RunConsole(const QStringList& replies, WindowState state) {
  std::vector<std::string> typed;
  for (const QString& reply : replies) typed.push_back(reply.toStdString());
  const quorvel::testing::ConsoleRun run = quorvel::testing::RunConsole(quorvel::testing::ComputeOnce(typed));
  Expected expected;
  if (run.status != 0) return expected;
  const QStringList lines = QString::fromStdString(run.out).split('\n');
  for (const QString& line : lines) {
    if (line.startsWith("? ")) {
      expected.dialogs.emplace_back(line.mid(2), state);
    } else if (line.startsWith("! ")) {
      expected.errors << line.mid(2);
    } else if (line.startsWith("Text") || line.startsWith("Label")) {
      const qsizetype eq = line.indexOf(" = ");
      state[line.left(eq)] = line.mid(eq + 3);
    }
  }
  expected.final_state = state;
  return expected;
}

// Remembers the text each field and label had when it was last painted, and
// notes every dialog that comes up while some write is not yet painted.
class PaintWatcher final : public QObject {
 public:
  explicit PaintWatcher(Form1& form) : form_(form) {
    for (int n = 1; n <= 25; ++n) form.FieldWidget(FieldOf(n))->installEventFilter(this);
    for (int n = 1; n <= 96; ++n) form.LabelWidget(LabelOf(n))->installEventFilter(this);
    qApp->installEventFilter(this);
  }
  ~PaintWatcher() override { qApp->removeEventFilter(this); }

  QStringList stale;  // "dialog k: Text1 Text5 ..."

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) painted_[watched] = edit->text();
      if (auto* label = qobject_cast<QLabel*>(watched)) painted_[watched] = label->text();
    } else if (event->type() == QEvent::Show && qobject_cast<QInputDialog*>(watched) != nullptr) {
      ++dialogs_;
      const QStringList now = Stale();
      if (!now.isEmpty()) stale << QString("dialog %1: %2").arg(dialogs_).arg(now.join(' '));
    }
    return false;
  }

 private:
  QStringList Stale() const {
    QStringList names;
    auto check = [&](QObject* control, const QString& text) {
      const auto it = painted_.find(control);
      if (it == painted_.end() ? !text.isEmpty() : it->second != text) names << control->objectName();
    };
    for (int n = 1; n <= 25; ++n) check(form_.FieldWidget(FieldOf(n)), form_.FieldWidget(FieldOf(n))->text());
    for (int n = 1; n <= 96; ++n) check(form_.LabelWidget(LabelOf(n)), form_.LabelWidget(LabelOf(n))->text());
    return names;
  }

  Form1& form_;
  std::map<QObject*, QString> painted_;
  int dialogs_ = 0;
};

// One computation started by `start` (a click, a key), with the dialog driver
// answering from `answers`, checked against the terminal front end given
// `replies` (what the answers amount to: `kKeep` answers take the window's
// suggestion): the same prompts in the same order, the same texts in the
// window while each dialog waits, the same texts at the end, every write
// painted before the next dialog, and every dialog modal over the window with
// its edit box focused.
inline void CheckRun(Form1& form, const QStringList& replies, const QStringList& answers, DialogDriver::Keys keys,
                     const std::function<void()>& start, std::vector<SeenDialog>* seen = nullptr,
                     int* keys_pressed = nullptr) {
  const Expected expected = RunConsole(replies, StateOf(form));
  QVERIFY2(!expected.dialogs.empty(), "the terminal front end did not run");

  PaintWatcher watcher(form);
  form.repaint();
  DialogDriver driver(form, answers, keys);
  start();

  QVERIFY(!driver.ran_out);
  QCOMPARE(driver.RepliesLeft(), 0);
  QCOMPARE(driver.dialogs.size(), expected.dialogs.size());
  for (std::size_t i = 0; i < driver.dialogs.size(); ++i) {
    const SeenDialog& d = driver.dialogs[i];
    QCOMPARE(d.prompt, expected.dialogs[i].first);
    QCOMPARE(d.window, expected.dialogs[i].second);
    QVERIFY2(d.edit_focused, qPrintable(QString("dialog %1 opened without its edit box focused").arg(i)));
    QCOMPARE(d.accessible_name, d.prompt);
    QCOMPARE(d.parent, &form);
    QVERIFY(d.modal);
  }
  QVERIFY2(watcher.stale.isEmpty(), qPrintable(watcher.stale.join("; ")));
  QCOMPARE(StateOf(form), expected.final_state);
  QCOMPARE(driver.messages.size(), static_cast<std::size_t>(expected.errors.size()));
  if (seen != nullptr) *seen = driver.dialogs;
  if (keys_pressed != nullptr) *keys_pressed = driver.KeysPressed();
}

// One computation by clicking the compute command (or Space on it) and
// typing every reply.
inline void Compute(Form1& form, const QStringList& replies, DialogDriver::Keys keys = DialogDriver::Keys::Mouse,
                    std::vector<SeenDialog>* seen = nullptr) {
  CheckRun(form, replies, replies, keys, [&] {
    if (keys == DialogDriver::Keys::Keyboard) {
      QCOMPARE(QApplication::focusWidget(), form.Command(1));
      QTest::keyClick(form.Command(1), Qt::Key_Space);
    } else {
      QTest::mouseClick(form.Command(1), Qt::LeftButton);
    }
  }, seen);
}

}  // namespace quorvel::testing
