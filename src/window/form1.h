#pragma once
// Form1, the one window of the program: the designed layout, the two
// commands, and the dialogs and writes through which the computation talks to
// the surveyor.
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/results.h"
#include "core/network.h"
#include "core/ui.h"
#include "record/replies_file.h"
#include "report/report.h"

class QAction;
class QActionGroup;
class QApplication;
class QLineEdit;
class QMenu;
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
  // The replies of the last computation, or of the replies file opened since.
  const std::vector<RecordedReply>& LastReplies() const { return last_replies_; }

  // Where every computation's replies are kept as they are typed: a file
  // per computation, named by its start time.
  static QString JournalFolder();

  // The replies of a replies file are offered by the next computation. A
  // file that cannot be read is reported, and nothing changes.
  bool OpenReplies(const QString& path);
  // The last computation's replies to `path` (replaced only once the new
  // file is whole); false, with a message, when they cannot be written.
  bool SaveReplies(const QString& path);
  // The report of the last computation to `path` and its points to the CSV
  // file beside it; false, with a message, when there is none or a file
  // cannot be written.
  bool SaveReport(const QString& path);
  // The grade the report checks against (remembered between runs); none:
  // the report names the highest grade passed.
  std::optional<Grade> ReportGrade() const;
  void SetReportGrade(std::optional<Grade> grade);

  QMenu* ContextMenu();

  // Shows the window at the size of the whole layout, wholly on the screen,
  // with the compute command focused.
  void ShowAtStart();

 public slots:
  void Command1_Click();  // one whole computation
  void Command2_Click();  // ends the program
  void Recompute();          // F5: the compute command, offering the last replies
  void OpenRepliesDialog();  // Ctrl+O
  void SaveRepliesDialog();  // Ctrl+Shift+S
  void SaveReportDialog();   // Ctrl+S

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateActions();
  void Tell(const QString& message);  // a message that stops nothing

  Network net_;
  Results results_;
  std::vector<RecordedReply> last_replies_;
  std::vector<RecordedReply> offered_;  // offered by the next computation
  QAction* recompute_ = nullptr;
  QAction* open_replies_ = nullptr;
  QAction* save_replies_ = nullptr;
  QAction* save_report_ = nullptr;
  QMenu* menu_ = nullptr;  // made when first shown
  std::string journal_refused_;  // the last reason a journal could not be made, once said
  std::array<QLineEdit*, 26> text_{};
  std::array<Caption*, 97> label_{};
  std::array<QPushButton*, 3> command_{};
};

// The application-wide settings of the program: Chinese texts for Qt's own
// buttons (确定, 取消) where the translations are installed, and a dialog font
// that has Chinese.
void SetUpApplication(QApplication& app);

}  // namespace quorvel
