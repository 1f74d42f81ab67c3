// The commands beside the two buttons: replaying and keeping replies, the
// report, reached by keys and by the window's context menu.
#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include "window/form1.h"

namespace quorvel {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Paths go to the libraries in the system's own encoding of file names.
std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

constexpr char kGradeKey[] = "report/grade";
constexpr char kRepliesFilter[] = "回答文件 (*.replies);;所有文件 (*)";

// The one local file of a drag, if that is what it carries.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void Form1::CreateActions() {
  const auto add = [this](const char* text, const QKeySequence& keys, void (Form1::*slot)()) {
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
  };
  recompute_ = add("重新计算，逐个提供上次的回答", QKeySequence(Qt::Key_F5), &Form1::Recompute);
  open_replies_ = add("打开回答文件…", QKeySequence(Qt::CTRL | Qt::Key_O), &Form1::OpenRepliesDialog);
  save_replies_ = add("保存回答文件…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &Form1::SaveRepliesDialog);
  save_report_ = add("保存报告…", QKeySequence(Qt::CTRL | Qt::Key_S), &Form1::SaveReportDialog);
  setAcceptDrops(true);
}

QMenu* Form1::ContextMenu() {
  if (menu_ != nullptr) return menu_;
  menu_ = new QMenu(this);
  menu_->setObjectName("ContextMenu");
  menu_->addAction(recompute_);
  menu_->addSeparator();
  menu_->addAction(open_replies_);
  menu_->addAction(save_replies_);
  QAction* folder = menu_->addAction(QString::fromUtf8("打开保存回答的文件夹"));
  connect(folder, &QAction::triggered, this, [] {
    QDir().mkpath(JournalFolder());
    QDesktopServices::openUrl(QUrl::fromLocalFile(JournalFolder()));
  });
  menu_->addSeparator();
  menu_->addAction(save_report_);
  QMenu* grades = menu_->addMenu(QString::fromUtf8("报告的检验等级"));
  grades->setObjectName("GradeMenu");
  auto* group = new QActionGroup(grades);
  const auto add_grade = [&](const QString& text, std::optional<Grade> grade) {
    QAction* action = grades->addAction(text);
    action->setCheckable(true);
    action->setActionGroup(group);
    connect(action, &QAction::triggered, this, [this, grade] { SetReportGrade(grade); });
    connect(grades, &QMenu::aboutToShow, action, [this, action, grade] { action->setChecked(ReportGrade() == grade); });
  };
  add_grade(QString::fromUtf8("不指定（报告通过的最高等级）"), std::nullopt);
  for (const GradeLimits& limits : kGradeLimits) add_grade(Q(limits.name), limits.grade);
  return menu_;
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
  // Right click on the window's ground or a caption, or the Menu key on a command.
  ContextMenu()->exec(event->globalPos());
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  OpenReplies(file);
}

QString Form1::JournalFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/replies");
}

void Form1::Tell(const QString& message) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"), message, QMessageBox::Ok, this);
  box.setAccessibleName(message);
  box.exec();
  activateWindow();  // as after the last dialog of a computation: the keys work on at once
}

void Form1::Recompute() {
  offered_ = last_replies_;
  Command1_Click();
}

bool Form1::OpenReplies(const QString& path) {
  RepliesOrError read = ReadRepliesFile(PathOf(path));
  if (!read.ok()) {
    Tell(Q(read.error));
    return false;
  }
  last_replies_ = read.replies;
  offered_ = std::move(read.replies);
  return true;
}

void Form1::OpenRepliesDialog() {
  const QString path = QFileDialog::getOpenFileName(this, QString::fromUtf8("打开回答文件"), JournalFolder(),
                                                    QString::fromUtf8(kRepliesFilter));
  if (path.isEmpty() || !OpenReplies(path)) return;
  QMessageBox box(QMessageBox::Information, QStringLiteral("Quorvel"),
                  QString::fromUtf8("已打开回答文件“%1”（%2 个回答）。按“计 算”或 F5，每个对话框都会先填好文件中的回答。")
                      .arg(QFileInfo(path).fileName())
                      .arg(offered_.size()),
                  QMessageBox::Ok, this);
  box.exec();
  activateWindow();
}

bool Form1::SaveReplies(const QString& path) {
  if (last_replies_.empty()) {
    Tell(QString::fromUtf8("还没有可保存的回答：请先计算一次。"));
    return false;
  }
  if (KeepableCount(last_replies_) != last_replies_.size()) {
    Tell(QString::fromUtf8("有回答含有换行符，回答文件无法保存它。"));
    return false;
  }
  if (auto error = WriteFileReplacing(PathOf(path), FormatReplies(last_replies_))) {
    Tell(Q(*error));
    return false;
  }
  return true;
}

void Form1::SaveRepliesDialog() {
  const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
                       QStringLiteral(".replies");
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("保存回答文件"), folder + '/' + name,
                                                    QString::fromUtf8(kRepliesFilter));
  if (!path.isEmpty()) SaveReplies(path);
}

std::optional<Grade> Form1::ReportGrade() const {
  const QString name = QSettings().value(kGradeKey).toString();
  return GradeFromName(name.toStdString());
}

void Form1::SetReportGrade(std::optional<Grade> grade) {
  QSettings settings;
  if (grade) {
    settings.setValue(kGradeKey, Q(NameOf(*grade)));
  } else {
    settings.remove(kGradeKey);
  }
}

namespace {

// The points' file beside the report: the same name, ending in .csv.
QString CsvBeside(const QString& report) {
  const QFileInfo info(report);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
}

}  // namespace

bool Form1::SaveReport(const QString& path) {
  if (!results_.complete) {
    Tell(QString::fromUtf8(results_.started == 0 ? "还没有计算，没有报告可以保存。"
                                                 : "上一次计算没有完成，没有报告可以保存。"));
    return false;
  }
  try {
    const std::string html = ReportHtml(results_, ReportGrade(), QUORVEL_VERSION);
    const std::string csv = PointsCsv(results_);
    if (auto error = WriteFileReplacing(PathOf(path), html)) {
      Tell(Q(*error));
      return false;
    }
    if (auto error = WriteFileReplacing(PathOf(CsvBeside(path)), csv)) {
      Tell(Q(*error));
      return false;
    }
  } catch (const std::invalid_argument& e) {
    Tell(Q(e.what()));
    return false;
  }
  return true;
}

void Form1::SaveReportDialog() {
  if (!results_.complete) {
    SaveReport(QString());  // says why there is no report
    return;
  }
  const QString name = QStringLiteral("quorvel-") +
                       QDateTime::fromSecsSinceEpoch(results_.started).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
                       QStringLiteral(".html");
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("保存报告"), folder + '/' + name,
                                                    QString::fromUtf8("网页报告 (*.html)"));
  if (path.isEmpty() || !SaveReport(path)) return;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Quorvel"),
                  QString::fromUtf8("报告已保存为“%1”，各点的座标另存为“%2”。\n现在在浏览器中打开报告吗？")
                      .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(CsvBeside(path))),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::Yes);
  const bool open = box.exec() == QMessageBox::Yes;
  activateWindow();
  if (open) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace quorvel
