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

#include "core/ui.h"
#include "session/session.h"
#include "session/texts.h"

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
  const Results& LastResults() const { return session_.LastResults(); }
  // The replies of the last computation, or of the replies file opened since.
  const std::vector<RecordedReply>& LastReplies() const { return session_.LastReplies(); }

  // Where every computation's replies are kept as they are typed: a file
  // per computation, named by its start time.
  static QString JournalFolder();

  // The session's commands with a path chosen: false, with the session's
  // message in a message box, where the command refused or failed.
  bool OpenReplies(const QString& path);  // a drop, the command line
  bool SaveReplies(const QString& path);
  bool SaveReport(const QString& path);
  // The grade the report checks against, remembered in the settings.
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
  void RepliesTableDialog(); // F6: the replies table, to mend replies and compute
  void OpenRepliesDialog();  // Ctrl+O
  void SaveRepliesDialog();  // Ctrl+Shift+S
  void SaveReportDialog();   // Ctrl+S

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  SessionSetup Setup();
  void CreateActions();
  void Run(session::Command command);
  // A session's message in a message box; true unless it is a warning or a
  // question answered no.
  bool Show(const Notice& notice);
  void Tell(const QString& message);  // a message that stops nothing
  // What opening a file said, and the replies table where it asks for it.
  bool Opened(const Notice& said);

  Session session_{Setup()};
  std::vector<QAction*> actions_;  // the session's menu, in its order
  QMenu* menu_ = nullptr;  // made when first shown
  // Indexed by the control's number (Text1 is text_[1]); [0] is unused.
  std::array<QLineEdit*, kFieldCount + 1> text_{};
  std::array<Caption*, kLabelCount + 1> label_{};
  std::array<QPushButton*, 3> command_{};
  // FieldWidget and LabelWidget index them unchecked: the last field and
  // label must fit.
  static_assert(NumberOf(Text25) < std::tuple_size_v<decltype(text_)>);
  static_assert(NumberOf(Label96) < std::tuple_size_v<decltype(label_)>);
};

// The application-wide settings of the program: Chinese texts for Qt's own
// buttons (确定, 取消) where the translations are installed, and a dialog font
// that has Chinese.
void SetUpApplication(QApplication& app);

}  // namespace quorvel
