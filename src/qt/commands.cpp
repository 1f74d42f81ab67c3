// The commands beside the two buttons, reached by keys and by the window's
// context menu, wired to the session: the window picks the files, shows the
// session's messages and keeps the grade in its settings.
#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include "session/texts.h"
#include "qt/form1.h"
#include "qt/replies_table.h"

namespace quorvel {
namespace {

// A string_view need not end in a null, so the length is passed explicitly.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Paths go to the libraries in the system's own encoding of file names.
std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(path.toStdU16String()); }
// The inverse of PathOf: the path's UTF-16 form goes straight into a QString.
QString QPath(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

// QSettings key holding the chosen grade's name; saving with no grade removes the key rather than
// writing a value.
constexpr char kGradeKey[] = "report/grade";

// "回答文件 (*.replies);;所有文件 (*)"
QString Filter(std::initializer_list<session::FileKind> kinds) {
  QStringList filters;
  // Each kind becomes "name (pattern)", and the kinds are joined with ";;", the separator
  // QFileDialog expects between filters; the order given is the order the dialog offers.
  for (const session::FileKind& kind : kinds) filters << Q(kind.name) + " (" + Q(kind.pattern) + ")";
  return filters.join(QStringLiteral(";;"));
}

QString Documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

// The one local file of a drag, if that is what it carries.
QString DroppedFile(const QMimeData* data) {
  // Null data, data without URLs, more than one URL, or a single non-local URL all yield an empty
  // string, which the drag and drop handlers take as refusal.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

// session_ is initialised from Setup() in its declaration, so this runs while Form1 is being
// built, before the constructor body makes any widget. Only Tell captures the window, and it is
// called later.
SessionSetup Form1::Setup() {
  SessionSetup setup;
  setup.journal_folder = PathOf(JournalFolder());
  setup.tell = [this](std::string_view message) { Tell(Q(message)); };
  // Grades round-trip through the settings by name: NameOf when saved, GradeFromName when loaded.
  setup.grades.load = [] { return GradeFromName(QSettings().value(kGradeKey).toString().toStdString()); };
  setup.grades.save = [](std::optional<Grade> grade) {
    QSettings settings;
    if (grade) {
      settings.setValue(kGradeKey, Q(NameOf(*grade)));
    } else {
      settings.remove(kGradeKey);
    }
  };
  setup.version = QUORVEL_VERSION;
  return setup;
}

void Form1::CreateActions() {
  // Each kMenu item becomes one action, in menu order, so actions_[k] matches kMenu[k], which
  // ContextMenu depends on. Only items with keys are added to the window, where their shortcuts
  // work anywhere in it; the rest are reached only through the context menu.
  for (const session::MenuItem& item : session::kMenu) {
    auto* action = new QAction(Q(item.text), this);
    if (!item.keys.empty()) {
      // PortableText reads the key text in Qt's locale-independent form, such as "Ctrl+O".
      action->setShortcut(QKeySequence(Q(item.keys), QKeySequence::PortableText));
      action->setShortcutContext(Qt::WindowShortcut);
      addAction(action);
    }
    // The command is captured by value, so each action runs its own item through Run.
    connect(action, &QAction::triggered, this, [this, command = item.command] { Run(command); });
    actions_.push_back(action);
  }
  // Without this, dragEnterEvent and dropEvent are never called.
  setAcceptDrops(true);
}

// Dispatches a menu command. The folder command opens the path MakeJournalFolder returns with the
// system's handler for local folders.
void Form1::Run(session::Command command) {
  switch (command) {
    case session::Command::Recompute: Recompute(); return;
    case session::Command::RepliesTable: RepliesTableDialog(); return;
    case session::Command::OpenReplies: OpenRepliesDialog(); return;
    case session::Command::SaveReplies: SaveRepliesDialog(); return;
    case session::Command::OpenJournalFolder:
      QDesktopServices::openUrl(QUrl::fromLocalFile(QPath(session_.MakeJournalFolder())));
      return;
    case session::Command::SaveReport: SaveReportDialog(); return;
  }
}

QMenu* Form1::ContextMenu() {
  // Built once and kept: later calls return the same menu, so its actions and grade group are not
  // added twice.
  if (menu_ != nullptr) return menu_;
  menu_ = new QMenu(this);
  menu_->setObjectName("ContextMenu");
  // ContextMenu must run after CreateActions, because it indexes actions_ by the position of each
  // kMenu item.
  for (std::size_t k = 0; k < session::kMenu.size(); ++k) {
    if (session::kMenu[k].separator_before) menu_->addSeparator();
    menu_->addAction(actions_[k]);
  }
  QMenu* grades = menu_->addMenu(Q(session::kGradeMenu));
  grades->setObjectName("GradeMenu");
  // An action group is exclusive by default, so checking one grade unchecks the others.
  auto* group = new QActionGroup(grades);
  const auto add_grade = [&](const QString& text, std::optional<Grade> grade) {
    QAction* action = grades->addAction(text);
    action->setCheckable(true);
    action->setActionGroup(group);
    connect(action, &QAction::triggered, this, [this, grade] { SetReportGrade(grade); });
    // Check marks are refreshed from the session each time the submenu opens. Comparing optionals
    // checks the no-grade item when ReportGrade() is empty.
    connect(grades, &QMenu::aboutToShow, action, [this, action, grade] { action->setChecked(ReportGrade() == grade); });
  };
  // The no-grade item comes first, then one item per entry of kGrades, in its order.
  add_grade(Q(session::kNoGrade), std::nullopt);
  for (const Grade grade : kGrades) add_grade(Q(NameOf(grade)), grade);
  return menu_;
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
  // Right click on the window's ground or a caption, or the Menu key on a command.
  ContextMenu()->exec(event->globalPos());
}

// Accepting only a single local file lets the cursor show refusal for anything else.
void Form1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  // The result is dropped; OpenReplies has already shown any message.
  OpenReplies(file);
}

QString Form1::JournalFolder() {
  // AppDataLocation depends on the application name, which main sets through SetUpApplication
  // before Form1, whose Setup reads this folder, is constructed.
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/replies");
}

bool Form1::Show(const Notice& notice) {
  // An empty notice, false when tested, shows nothing and counts as success.
  if (!notice) return true;
  const QMessageBox::Icon icon = notice.kind == Notice::Kind::Warning     ? QMessageBox::Warning
                                 : notice.kind == Notice::Kind::Question ? QMessageBox::Question
                                                                          : QMessageBox::Information;
  const QMessageBox::StandardButtons buttons =
      notice.kind == Notice::Kind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
  QMessageBox box(icon, QStringLiteral("Quorvel"), Q(notice.text), buttons, this);
  box.setAccessibleName(Q(notice.text));
  if (notice.kind == Notice::Kind::Question) box.setDefaultButton(QMessageBox::Yes);
  const int answer = box.exec();
  activateWindow();  // as after the last dialog of a computation: the keys work on at once
  // A question returns whether Yes was chosen; otherwise information returns true and a warning
  // false, whichever button closed the box. SaveReplies therefore reports failure exactly when the
  // session warned.
  return notice.kind == Notice::Kind::Question ? answer == QMessageBox::Yes : notice.kind != Notice::Kind::Warning;
}

// Shown as a warning, with Show's false result dropped.
void Form1::Tell(const QString& message) { Show({Notice::Kind::Warning, message.toStdString()}); }

void Form1::Recompute() {
  // The session runs the computation through this window as its Ui: InputBox, SetText, SetCaption
  // and ReportError.
  session_.Recompute(*this);
  activateWindow();
}

void Form1::RepliesTableDialog() {
  // A refusal is shown in place of the table.
  if (const Notice refused = session_.TableRefusal()) {
    Show(refused);
    return;
  }
  // Nothing typed in the table reaches the session until Edits() is passed to ComputeEdited.
  RepliesTable table(session_.Table(), this);
  const bool compute = table.exec() == QDialog::Accepted;
  activateWindow();
  if (!compute) return;  // Esc: nothing changes
  const Notice refused = session_.ComputeEdited(*this, table.Edits());
  activateWindow();
  // Opened shows the refusal and reopens the table when the notice asks for it, so this method can
  // recur until an accepted edit is taken or Esc is pressed.
  if (refused) Opened(refused);  // a book's header value typed: told, and the table again
}

bool Form1::OpenReplies(const QString& path) {
  // Files dropped or named on the command line pass their notice through Unasked before it is
  // shown; the file dialog's path does not.
  return Opened(Unasked(session_.OpenReplies(PathOf(path))));  // a drop, the command line
}

bool Form1::Opened(const Notice& said) {
  // The message comes before the table, so the surveyor reads why before it opens; the result is
  // Show's, not the table's.
  const bool shown = Show(said);
  if (said.show_table) RepliesTableDialog();
  return shown;
}

void Form1::OpenRepliesDialog() {
  const QString path = QFileDialog::getOpenFileName(this, Q(session::kOpenRepliesTitle),
                                                    QPath(session_.MakeJournalFolder()),
                                                    Filter({session::kRepliesFiles, session::kFieldBookFiles,
                                                            session::kAllFiles}));
  // Cancel gives an empty path, and nothing happens.
  if (path.isEmpty()) return;
  Opened(session_.OpenReplies(PathOf(path)));
}

// Every notice from saving is shown, success included.
bool Form1::SaveReplies(const QString& path) { return Show(session_.SaveReplies(PathOf(path))); }

void Form1::SaveRepliesDialog() {
  // The suggested name is placed in the Documents folder.
  const QString path = QFileDialog::getSaveFileName(this, Q(session::kSaveRepliesTitle),
                                                    Documents() + '/' + Q(session_.SuggestedRepliesName()),
                                                    Filter({session::kRepliesFiles, session::kAllFiles}));
  if (!path.isEmpty()) SaveReplies(path);
}

// With the path given directly, only a warning is shown; any other notice passes silently and
// returns true.
bool Form1::SaveReport(const QString& path) {
  const Notice said = session_.SaveReport(PathOf(path));
  if (said.kind == Notice::Kind::Warning) return Show(said);
  return true;
}

void Form1::SaveReportDialog() {
  if (const Notice refused = session_.ReportRefusal()) {
    Show(refused);  // says why there is no report, without asking for a file
    return;
  }
  const QString path = QFileDialog::getSaveFileName(this, Q(session::kSaveReportTitle),
                                                    Documents() + '/' + Q(session_.SuggestedReportName()),
                                                    Filter({session::kReportFiles}));
  if (path.isEmpty()) return;
  const Notice said = session_.SaveReport(PathOf(path));
  // Only a question answered Yes opens the saved report with the system's handler; other notices
  // are shown and open nothing.
  if (Show(said) && said.kind == Notice::Kind::Question) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The grade is held by the session; Setup's grades hooks are where it meets the settings.
std::optional<Grade> Form1::ReportGrade() const { return session_.ChosenGrade(); }

void Form1::SetReportGrade(std::optional<Grade> grade) { session_.ChooseGrade(grade); }

}  // namespace quorvel
