#pragma once
// Answers the window's real modal dialogs from a list of replies, the way a
// surveyor would: it waits for each QInputDialog to come up, notes its prompt
// and what the window shows at that moment, types the reply and closes the
// dialog with OK (mouse) or with Enter / Esc (keyboard). Message boxes are
// noted and closed as well.
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "qt/caption.h"
#include "qt/form1.h"

namespace quorvel::testing {

// The field and the label of a number, for loops over all of them.
inline Field FieldOf(int n) { return static_cast<Field>(n); }
inline Label LabelOf(int n) { return static_cast<Label>(n); }

// The texts of the 25 fields and the seven run-time labels, by name.
using WindowState = std::map<QString, QString>;

inline WindowState StateOf(const Form1& form) {
  WindowState state;
  for (int n = 1; n <= kFieldCount; ++n) {
    state[QString::fromStdString(NameOf(FieldOf(n)))] = form.FieldWidget(FieldOf(n))->text();
  }
  for (Label label : {Label9, Label10, Label11, Label27, Label35, Label36, Label37}) {
    state[QString::fromStdString(NameOf(label))] = form.LabelWidget(label)->text();
  }
  return state;
}

// A reply that starts with this is typed and then cancelled with Cancel.
inline const QString kCancel = QStringLiteral("<cancel>");
// This reply types nothing: Enter (or OK) takes what the edit box holds, the
// reply the window suggested.
inline const QString kKeep = QStringLiteral("<keep>");

struct SeenDialog {
  QString prompt;
  WindowState window;             // what the window held while the dialog waited
  bool edit_focused = false;      // the dialog opened with its edit box focused
  QString accessible_name;
  QWidget* parent = nullptr;
  bool modal = false;             // the window takes no commands meanwhile
  QString suggested;              // what the edit box held when it came up
  bool suggestion_selected = false;  // all of it selected, so typing replaces it
};

struct SeenMessage {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class DialogDriver final : public QObject {
 public:
  enum class Keys { Mouse, Keyboard };

  DialogDriver(const Form1& form, QStringList replies, Keys keys = Keys::Mouse)
      : form_(form), replies_(std::move(replies)), keys_(keys) {
    timer_.setInterval(2);
    connect(&timer_, &QTimer::timeout, this, &DialogDriver::Poll);
    timer_.start();
  }

  std::vector<SeenDialog> dialogs;
  std::vector<SeenMessage> messages;
  std::vector<QString> file_dialogs;  // the titles of the file pickers, each closed with Cancel
  bool ran_out = false;  // a dialog came up with no reply left for it
  bool leave_last_open = false;  // with no reply left, leave the dialog up

  qsizetype RepliesLeft() const { return replies_.size(); }
  // Answers no more dialogs (another driver takes over).
  void Stop() { timer_.stop(); }

  // Keys pressed and buttons clicked in the dialogs so far.
  int KeysPressed() const { return keys_pressed_; }

  // Called with every dialog before it is answered, to look at more of it.
  std::function<void(QInputDialog&)> on_dialog;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->property("answered").toBool() || !modal->isVisible()) return;
    // Give the platform its time to activate the dialog, as a user would wait
    // for it to come up; a dialog that never gets focus is answered anyway
    // and noted as such.
    if (modal != waiting_for_) {
      waiting_for_ = modal;
      since_.start();
    }
    if (QApplication::activeWindow() != modal && since_.elapsed() < 5000) return;
    waiting_for_ = nullptr;  // the next dialog may well come up at the same address
    if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
      modal->setProperty("answered", true);
      Answer(*dialog);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      modal->setProperty("answered", true);
      messages.push_back({box->text(), box->icon()});
      if (keys_ == Keys::Keyboard) {
        QTest::keyClick(box, Qt::Key_Return);
      } else {
        QTest::mouseClick(box->defaultButton() != nullptr ? box->defaultButton() : box->button(QMessageBox::Ok),
                          Qt::LeftButton);
      }
    } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      modal->setProperty("answered", true);
      file_dialogs.push_back(files->windowTitle());
      files->reject();
    }
  }

  void Answer(QInputDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>();
    SeenDialog seen;
    seen.prompt = dialog.labelText();
    seen.window = StateOf(form_);
    seen.edit_focused = edit != nullptr && QApplication::focusWidget() == edit;
    seen.accessible_name = dialog.accessibleName();
    seen.parent = dialog.parentWidget();
    seen.modal = dialog.windowModality() == Qt::ApplicationModal && QApplication::activeModalWidget() == &dialog;
    if (edit != nullptr) {
      seen.suggested = edit->text();
      seen.suggestion_selected = !edit->text().isEmpty() && edit->selectedText() == edit->text();
    }
    dialogs.push_back(seen);
    if (on_dialog) on_dialog(dialog);

    if (replies_.isEmpty()) {
      if (leave_last_open) return;
      ran_out = true;
      dialog.reject();
      return;
    }
    QString reply = replies_.takeFirst();
    if (reply == kKeep) {
      ++keys_pressed_;
      if (keys_ == Keys::Keyboard) {
        QTest::keyClick(edit, Qt::Key_Return);
      } else {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
      }
      return;
    }
    keys_pressed_ += static_cast<int>(reply.size()) + 1;
    if (reply.startsWith(kCancel)) {
      // Typed, then cancelled: the reply must come back empty all the same.
      reply.remove(0, kCancel.size());
      if (edit != nullptr) QTest::keyClicks(edit, reply);
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return;
    }
    if (edit != nullptr) QTest::keyClicks(edit, reply);
    if (keys_ == Keys::Keyboard) {
      // Nothing typed and Esc gives the same empty reply as Enter on an empty
      // box; the keyboard run uses Esc for every empty reply.
      QTest::keyClick(edit, reply.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    } else {
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
  }

  const Form1& form_;
  QStringList replies_;
  Keys keys_;
  QTimer timer_;
  QWidget* waiting_for_ = nullptr;
  QElapsedTimer since_;
  int keys_pressed_ = 0;
};

}  // namespace quorvel::testing
