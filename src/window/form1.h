#pragma once
// Form1, the one window of the program: the designed layout, the two
// commands, and the dialogs and writes through which the computation talks to
// the surveyor.
#include <QWidget>
#include <array>
#include <string>
#include <string_view>

#include "compute/results.h"
#include "core/network.h"
#include "core/ui.h"

class QApplication;
class QLineEdit;
class QPushButton;

namespace quorvel {

class Caption;

class Form1 final : public QWidget, public Ui {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);

  // A modal one-line dialog: the prompt, and the suggested reply typed and
  // selected in its edit box; "" on Cancel or Esc.
  std::string InputBox(std::string_view prompt, std::string_view suggested = {}) override;
  void SetText(Field field, std::string_view text) override;
  void SetCaption(Label label, std::string_view text) override;
  void ReportError(std::string_view message) override;

  QLineEdit* FieldWidget(Field field) const;
  Caption* LabelWidget(Label label) const;
  QPushButton* Command(int n) const;    // Command1, Command2

  // What the last computation found (after a fault: how far it got).
  const Results& LastResults() const { return results_; }

  // Shows the window at the size of the whole layout, wholly on the screen,
  // with the compute command focused.
  void ShowAtStart();

 public slots:
  void Command1_Click();  // one whole computation
  void Command2_Click();  // ends the program

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Network net_;
  Results results_;
  std::array<QLineEdit*, 26> text_{};
  std::array<Caption*, 97> label_{};
  std::array<QPushButton*, 3> command_{};
};

// The application-wide settings of the program: Chinese texts for Qt's own
// buttons (确定, 取消) where the translations are installed, and a dialog font
// that has Chinese.
void SetUpApplication(QApplication& app);

}  // namespace quorvel
