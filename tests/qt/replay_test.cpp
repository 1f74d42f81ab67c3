// The window's wiring to the session: its journal folder, F5 through the real
// dialogs, a replies file dropped or named on the command line, every key and
// menu entry reaching its command, the session's messages reaching a message
// box, the grade kept in the settings. What the commands do is the session's
// and tested there. Real Form1, real dialogs, offscreen.
#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>

#include "dialog_driver.h"
#include "record/replies_file.h"
#include "entry/texts.h"
#include "export/export.h"
#include "session/texts.h"
#include "qt/replies_table.h"
#include "scenarios.h"
#include "network_script.h"
#include "session/reply_names.h"
#include "support/console_runner.h"
#include "support/books.h"
#include "support/networks.h"
#include "window_run.h"

using quorvel::Form1;
using quorvel::Grade;
using quorvel::RecordedReply;
using quorvel::testing::CheckRun;
using quorvel::testing::Compute;
using quorvel::testing::DialogDriver;
using quorvel::testing::kKeep;
using quorvel::testing::RepliesOf;
using quorvel::testing::SeenDialog;
using quorvel::testing::StateOf;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(path.toStdString()); }

QStringList JournalFiles() {
  return QDir(Form1::JournalFolder()).entryList({QStringLiteral("*.replies")}, QDir::Files, QDir::Name);
}

std::vector<RecordedReply> ReadJournal(const QString& name) {
  const quorvel::RepliesOrError read = quorvel::ReadRepliesFile(PathOf(Form1::JournalFolder() + '/' + name));
  [&] { QVERIFY2(read.ok(), read.error.c_str()); }();
  return read.replies;
}

// Every answer kKeep: Enter at every dialog takes what the window offers.
QStringList KeepAll(qsizetype count) { return QStringList(count, kKeep); }

// The one reply in which two scripts of the same length differ.
qsizetype OnlyDifference(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return -1;
  qsizetype at = -1;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (at >= 0) return -1;
    at = i;
  }
  return at;
}

// F5 as the surveyor presses it: once the window is active again after the
// last dialog (a window shortcut needs its window active).
void PressF5(Form1& form) {
  if (!QTest::qWaitForWindowActive(&form)) qWarning("the window did not become active again");
  QTest::keyClick(&form, Qt::Key_F5);
}

// Shown, painted and active, as the surveyor finds it.
bool Show(Form1& form) {
  form.ShowAtStart();
  return QTest::qWaitForWindowExposed(&form) && QTest::qWaitForWindowActive(&form);
}

// A replies file with these replies, as the terminal or a person writes it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// Does `act` with the replies table once it is up and active.
void DriveTable(Form1& form, std::function<void(quorvel::RepliesTable&)> act) {
  auto* timer = new QTimer(&form);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* table = qobject_cast<quorvel::RepliesTable*>(QApplication::activeModalWidget());
    if (table == nullptr || !table->isVisible() || QApplication::activeWindow() != table) return;
    timer->stop();
    timer->deleteLater();
    act(*table);
  });
  timer->start();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Stands in for the desktop's file browser: notes the folders it is asked to open.
class UrlCatcher final : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls << url; }
};

class ReplayTest final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The journals and the settings go to the test's own places, never to
    // the user's.
    QStandardPaths::setTestModeEnabled(true);
    quorvel::SetUpApplication(*qApp);
    QVERIFY(settings_dir_.isValid());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir_.path());
    static QtMessageHandler test_log = nullptr;
    test_log = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
      if (!text.contains("propagateSizeHints")) test_log(type, context, text);
    });
  }

  void init() {
    const QString folder = Form1::JournalFolder();
    QVERIFY2(folder.contains(QStringLiteral("qttest")), qPrintable(folder));
    QDir(folder).removeRecursively();
  }

  // A computation typed through the real dialogs leaves its replies file in
  // the window's data folder, every prompt as the dialogs asked it.
  void theJournalIsKeptInTheWindowsDataFolder() {
    Form1 form;
    QVERIFY(Show(form));
    const QStringList replies = RepliesOf(quorvel::testing::OuterSide());
    std::vector<SeenDialog> seen;
    Compute(form, replies, DialogDriver::Keys::Mouse, &seen);
    QVERIFY(form.LastResults().complete);

    const QStringList files = JournalFiles();
    QCOMPARE(files.size(), 1);
    const std::vector<RecordedReply> kept = ReadJournal(files.front());
    QCOMPARE(kept.size(), seen.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      QCOMPARE(Q(kept[i].prompt), seen[i].prompt);
      QCOMPARE(Q(kept[i].reply), replies[static_cast<qsizetype>(i)]);
    }
    QVERIFY(form.LastReplies() == kept);

  }

  // F5, then Enter at every dialog: every dialog shows the last reply typed
  // and selected, and the computation writes what it wrote the first time.
  void f5AndEnterRepeatTheComputation() {
    Form1 form;
    QVERIFY(Show(form));
    const QStringList replies = RepliesOf(quorvel::testing::AzimuthSide());
    Compute(form, replies);
    const quorvel::testing::WindowState first = StateOf(form);
    const quorvel::Results results = form.LastResults();

    std::vector<SeenDialog> seen;
    CheckRun(form, replies, KeepAll(replies.size()), DialogDriver::Keys::Keyboard, [&] { PressF5(form); }, &seen);
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const QString& reply = replies[static_cast<qsizetype>(i)];
      QCOMPARE(seen[i].suggested, reply);
      if (!reply.isEmpty()) QVERIFY2(seen[i].suggestion_selected, qPrintable(seen[i].prompt));
    }
    QCOMPARE(StateOf(form), first);
    QCOMPARE(form.LastResults().points.size(), results.points.size());
    for (std::size_t i = 0; i < results.points.size(); ++i) {
      QCOMPARE(form.LastResults().points[i].x_text, results.points[i].x_text);
      QCOMPARE(form.LastResults().points[i].y_text, results.points[i].y_text);
    }
  }

  // A replies file opened (or given on the command line, or dropped) is
  // offered by the next computation; a bad one is said and changes nothing.
  void openedAndDroppedFilesAreOffered() {
    QTemporaryDir dir;
    Form1 typed;
    QVERIFY(Show(typed));
    const QStringList replies = RepliesOf(quorvel::testing::WorkedExample(quorvel::StartingCase::CentralSide));
    Compute(typed, replies);
    const QString path = WriteFile(dir, "central.replies", QByteArray::fromStdString(quorvel::FormatReplies(typed.LastReplies())));
    QVERIFY(!path.isEmpty());

    Form1 form;
    QVERIFY(Show(form));
    QVERIFY(form.OpenReplies(path));
    CheckRun(form, replies, KeepAll(replies.size()), DialogDriver::Keys::Mouse,
             [&] { QTest::mouseClick(form.Command(1), Qt::LeftButton); });
    QCOMPARE(StateOf(form), StateOf(typed));

    // Dropped on the window: the same.
    Form1 dropped;
    QVERIFY(Show(dropped));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dropped, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dropped, &drop);
    QVERIFY(dropped.LastReplies() == typed.LastReplies());
  }

  // A field book opened: one message says what it holds, the replies table
  // comes up filled with its values, Ctrl+Enter computes without a dialog,
  // and the window shows what the terminal shows for --fieldbook.
  void aFieldBookIsToldAndItsTableComputes() {
    QTemporaryDir dir;
    quorvel::testing::BookOptions options;
    options.header = "仪器,2\n等级,一级\nXa,6000\nYa,5000\nXb,5611.735\nYb,5972.783\nXc,0\nYc,0\n";
    const std::string book = quorvel::testing::GeneratedBook(quorvel::testing::PolygonGeometry(5), options);
    const QString path = WriteFile(dir, QStringLiteral("手簿.csv"), QByteArray::fromStdString(book));
    QVERIFY(!path.isEmpty());
    Form1 form;
    QVERIFY(Show(form));
    DialogDriver none(form, {});
    int rows = 0;
    DriveTable(form, [&](quorvel::RepliesTable& table) {
      rows = table.Table()->model()->rowCount();
      QTest::keyClick(table.SearchBox(), Qt::Key_Return, Qt::ControlModifier);
    });
    QVERIFY(form.OpenReplies(path));
    QCOMPARE(none.messages.size(), std::size_t{1});
    QVERIFY2(none.messages.front().text.contains(QStringLiteral("已打开观测手簿“手簿.csv”")),
             qPrintable(none.messages.front().text));
    QCOMPARE(rows, 30);  // N, six coordinates, 仪器 等级 起算点, five names, fifteen angles
    QVERIFY(none.dialogs.empty());
    const quorvel::testing::ConsoleRun run =
        quorvel::testing::RunConsole("", {"--fieldbook", PathOf(path).string()});
    QCOMPARE(run.status, 0);
    quorvel::testing::WindowState expected = StateOf(Form1());
    for (const QString& line : QString::fromStdString(run.out).split('\n')) {
      const qsizetype eq = line.indexOf(" = ");
      if ((line.startsWith("Text") || line.startsWith("Label")) && eq > 0) expected[line.left(eq)] = line.mid(eq + 3);
    }
    QCOMPARE(StateOf(form), expected);
  }

  // An instrument's GSI file, opened as a book: the session's message, the
  // table where everything the file lacks is typed (the starting data, 仪器,
  // 等级, 起算点), Ctrl+Enter, and the window, the report and its files are
  // those of the terminal's --fieldbook with --set of the same values. A
  // header value the table refuses is said in the terminal's words and the
  // table comes up again with what was typed.
  void aGsiFileThroughTheTableGivesTheTerminalsReport() {
    QTemporaryDir dir;
    const std::filesystem::path gsi = std::filesystem::path(QUORVEL_FIELDBOOK_TESTS) / "polygon-gsi16-dms.gsi";
    const std::vector<std::pair<QString, QString>> typed{
        {"Xa", "5012.345"}, {"Ya", "6021.118"}, {"Xb", "4410.870"}, {"Yb", "6968.412"}, {"Xc", "0"},
        {"Yc", "0"},        {"仪器", "2″"},     {"等级", "四等"},   {"起算点", "QL02"}};
    Form1 form;
    QVERIFY(Show(form));
    DialogDriver none(form, {});
    int tables = 0;
    QStringList first_shown;  // the rows' values as the table came up again
    const auto type = [&](quorvel::RepliesTable& table, const QString& name, const QString& value) {
      const QAbstractItemModel* model = table.Table()->model();
      for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() != name) continue;
        table.Table()->model()->setData(model->index(row, 2), value, Qt::EditRole);
        return true;
      }
      return false;
    };
    std::function<void(quorvel::RepliesTable&)> act = [&](quorvel::RepliesTable& table) {
      ++tables;
      if (tables == 1) {
        // Everything typed, the grade misspelt: refused, the table again.
        for (const auto& [name, value] : typed) QVERIFY2(type(table, name, value), qPrintable(name));
        type(table, "等级", QStringLiteral("五等"));
        DriveTable(form, act);
      } else {
        const QAbstractItemModel* model = table.Table()->model();
        for (int row = 0; row < model->rowCount(); ++row) first_shown << model->index(row, 2).data().toString();
        QVERIFY(type(table, "等级", QStringLiteral("四等")));
      }
      QTest::keyClick(table.SearchBox(), Qt::Key_Return, Qt::ControlModifier);
    };
    DriveTable(form, act);
    QVERIFY(form.OpenReplies(Q(gsi.string())));
    QCOMPARE(tables, 2);
    QVERIFY(none.dialogs.empty());  // everything answered from the file and the table
    // The book's message is the session's; then the refusal, in --set's words.
    quorvel::Session session(quorvel::SessionSetup{});
    std::vector<quorvel::ReplyEdit> bad{{"等级", "五等"}};
    QCOMPARE(none.messages.size(), std::size_t{2});
    QCOMPARE(none.messages[0].text, Q(session.OpenReplies(gsi).text));
    QCOMPARE(none.messages[1].text, Q(*session.SetBookHeader(bad)));
    QCOMPARE(none.messages[1].icon, QMessageBox::Warning);
    // The table came up again with everything typed the first time.
    for (const auto& [name, value] : typed) {
      QVERIFY2(first_shown.contains(name == "等级" ? QStringLiteral("五等") : value), qPrintable(name));
    }
    QVERIFY(form.LastResults().complete);

    const QString report = dir.filePath("报告.html");
    QVERIFY(form.SaveReport(report));
    std::vector<std::string> args{"--fieldbook", gsi.string(), "--report", PathOf(dir.filePath("t.html")).string(),
                                  "--csv", PathOf(dir.filePath("t.csv")).string(), "--angles",
                                  PathOf(dir.filePath("t-角度.csv")).string()};
    for (const auto& [name, value] : typed) args.insert(args.end(), {"--set", (name + '=' + value).toStdString()});
    const quorvel::testing::ConsoleRun run = quorvel::testing::RunConsole("", args);
    QCOMPARE(run.status, 0);
    quorvel::testing::WindowState expected = StateOf(Form1());
    for (const QString& line : QString::fromStdString(run.out).split('\n')) {
      const qsizetype eq = line.indexOf(" = ");
      if ((line.startsWith("Text") || line.startsWith("Label")) && eq > 0) expected[line.left(eq)] = line.mid(eq + 3);
    }
    QCOMPARE(StateOf(form), expected);
    // The report names the time of its computation; all else is the same.
    const auto timeless = [](QByteArray html) {
      return QString::fromUtf8(html)
          .replace(QRegularExpression(QStringLiteral("平差计算报告 [^<]*</title>")), QString())
          .replace(QRegularExpression(QStringLiteral("id=\"started\">[^<]*<")), QString());
    };
    const QByteArray html = ReadAll(report);
    QVERIFY(html.contains("测站平差"));  // the file's station reduction
    QCOMPARE(timeless(html), timeless(ReadAll(dir.filePath("t.html"))));
    QCOMPARE(ReadAll(dir.filePath("报告.csv")), ReadAll(dir.filePath("t.csv")));
    QCOMPARE(ReadAll(dir.filePath("报告-角度.csv")), ReadAll(dir.filePath("t-角度.csv")));
  }

  // A refusal of the session reaches a message box, and the window is as it was.
  void aRefusalReachesAMessageBox() {
    const QByteArray bytes("quorvel-replies 1\n= 5\n");  // a reply without its prompt
    const QString says = QStringLiteral("第 2 行");
    QTemporaryDir dir;
    Form1 form;
    QVERIFY(Show(form));
    const QStringList replies = RepliesOf(quorvel::testing::WorkedExample());
    Compute(form, replies);
    const quorvel::testing::WindowState state = StateOf(form);
    const std::vector<RecordedReply> last = form.LastReplies();

    const QString path = WriteFile(dir, "bad.replies", bytes);
    QVERIFY(!path.isEmpty());
    DialogDriver driver(form, {});
    QVERIFY(!form.OpenReplies(path));
    QCOMPARE(driver.messages.size(), std::size_t{1});
    QVERIFY2(driver.messages.front().text.contains(says), qPrintable(driver.messages.front().text));
    QVERIFY(driver.messages.front().text.contains(QStringLiteral("bad.replies")));
    QCOMPARE(driver.messages.front().icon, QMessageBox::Warning);
    QCOMPARE(StateOf(form), state);
    QVERIFY(form.LastReplies() == last);
    QCOMPARE(JournalFiles().size(), 1);  // no computation started
  }

  // The save commands with a path chosen write the session's files; after a
  // fault Ctrl+S says why there is no report, without asking for a file.
  void theSaveCommandsWriteTheSessionsFiles() {
    QTemporaryDir dir;
    Form1 form;
    QVERIFY(Show(form));
    Compute(form, RepliesOf(quorvel::testing::WorkedExample()));

    const QString replies_path = dir.filePath("saved.replies");
    QVERIFY(form.SaveReplies(replies_path));
    QCOMPARE(ReadAll(replies_path), QByteArray::fromStdString(quorvel::FormatReplies(form.LastReplies())));
    const QString report = dir.filePath("report.html");
    QVERIFY(form.SaveReport(report));
    const QByteArray html = ReadAll(report);
    QVERIFY(html.contains(form.FieldWidget(quorvel::Text12)->text().toUtf8()));
    QCOMPARE(html, QByteArray::fromStdString(quorvel::ReportHtml(form.LastResults(), std::nullopt, QUORVEL_VERSION)));
    QCOMPARE(ReadAll(dir.filePath("report.csv")), QByteArray::fromStdString(quorvel::PointsCsv(form.LastResults())));

    Compute(form, {QStringLiteral("x")});  // N cannot be read: a fault at once
    DialogDriver keys(form, {});
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(keys.messages.size(), std::size_t{1});
    QCOMPARE(keys.messages.front().text, Q(std::string(quorvel::session::kIncompleteComputation)));
    QVERIFY(keys.file_dialogs.empty());
  }

  // Each key and each entry of the context menu reaches its command: F5 a
  // computation offering the last replies, the file commands their pickers,
  // the journal folder the desktop's file browser.
  void everyKeyAndMenuEntryReachesItsCommand() {
    UrlCatcher opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    Form1 form;
    QVERIFY(Show(form));
    const QStringList replies = RepliesOf(quorvel::testing::WorkedExample());
    Compute(form, replies);
    QMenu* menu = form.ContextMenu();
    QList<QAction*> entries;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator() && action->menu() == nullptr) entries << action;
    }
    QCOMPARE(entries.size(), static_cast<qsizetype>(quorvel::session::kMenu.size()));

    for (std::size_t k = 0; k < quorvel::session::kMenu.size(); ++k) {
      const quorvel::session::MenuItem& item = quorvel::session::kMenu[k];
      QCOMPARE(entries[static_cast<qsizetype>(k)]->text(), Q(std::string(item.text)));
      for (const bool by_key : {false, true}) {
        if (by_key && item.keys.empty()) continue;
        const QString how = Q(std::string(item.text)) + (by_key ? QStringLiteral(" by key") : QStringLiteral(" by menu"));
        DialogDriver driver(form, KeepAll(replies.size()));
        opened.urls.clear();
        bool table_shown = false;
        if (item.command == quorvel::session::Command::RepliesTable) {
          DriveTable(form, [&](quorvel::RepliesTable& table) {
            table_shown = true;
            table.reject();
          });
        }
        if (by_key) {
          QVERIFY(QTest::qWaitForWindowActive(&form));
          QTest::keySequence(&form, QKeySequence(Q(std::string(item.keys))));
        } else {
          entries[static_cast<qsizetype>(k)]->trigger();
        }
        switch (item.command) {
          case quorvel::session::Command::Recompute:
            QVERIFY2(driver.dialogs.size() == static_cast<std::size_t>(replies.size()), qPrintable(how));
            QCOMPARE(driver.dialogs.front().suggested, replies.front());
            QVERIFY(form.LastResults().complete);
            break;
          case quorvel::session::Command::RepliesTable:
            QVERIFY2(table_shown, qPrintable(how));
            break;
          case quorvel::session::Command::OpenReplies:
          case quorvel::session::Command::SaveReplies:
          case quorvel::session::Command::SaveReport: {
            const std::string_view title = item.command == quorvel::session::Command::OpenReplies
                                               ? quorvel::session::kOpenRepliesTitle
                                           : item.command == quorvel::session::Command::SaveReplies
                                               ? quorvel::session::kSaveRepliesTitle
                                               : quorvel::session::kSaveReportTitle;
            QVERIFY2(driver.file_dialogs.size() == 1, qPrintable(how));
            QCOMPARE(driver.file_dialogs.front(), Q(std::string(title)));
            break;
          }
          case quorvel::session::Command::OpenJournalFolder:
            QCOMPARE(opened.urls.size(), 1);
            QCOMPARE(opened.urls.front().toLocalFile(), Form1::JournalFolder());
            QVERIFY(QDir(Form1::JournalFolder()).exists());
            break;
        }
        QVERIFY2(driver.messages.empty(), qPrintable(how));
        form.activateWindow();  // a cancelled file picker leaves the window to the desktop
      }
    }
  }

  // Qt's own buttons speak Chinese: Debian's Qt translations are loaded.
  void dialogButtonsSayOkAndCancelInChinese() {
    Form1 form;
    QVERIFY(Show(form));
    DialogDriver driver(form, {QStringLiteral("x")});
    QStringList texts;
    driver.on_dialog = [&](QInputDialog& dialog) {
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      texts << buttons->button(QDialogButtonBox::Ok)->text() << buttons->button(QDialogButtonBox::Cancel)->text();
    };
    QTest::mouseClick(form.Command(1), Qt::LeftButton);
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].startsWith(QStringLiteral("确定")), qPrintable(texts[0]));
    QVERIFY2(texts[1].startsWith(QStringLiteral("取消")), qPrintable(texts[1]));
    QCOMPARE(driver.messages.size(), std::size_t{1});  // N "x": the fault
  }

  // The context menu lists the commands with their keys in Chinese, and the
  // report's grade chosen there is remembered.
  void contextMenuListsTheCommandsAndTheGrade() {
    Form1 form;
    QVERIFY(Show(form));
    QMenu* menu = form.ContextMenu();
    std::map<QString, QString> keys;
    for (QAction* action : menu->actions()) {
      if (!action->shortcut().isEmpty()) keys[action->shortcut().toString()] = action->text();
    }
    QCOMPARE(keys.size(), std::size_t{5});
    QVERIFY(keys.count("F5") && keys.count("F6") && keys.count("Ctrl+O") && keys.count("Ctrl+Shift+S") && keys.count("Ctrl+S"));
    QCOMPARE(keys["Ctrl+S"], QStringLiteral("保存报告…"));
    QCOMPARE(keys["Ctrl+O"], QStringLiteral("打开回答文件…"));

    QMenu* grades = menu->findChild<QMenu*>(QStringLiteral("GradeMenu"));
    QVERIFY(grades != nullptr);
    QCOMPARE(grades->actions().size(), 6);
    emit grades->aboutToShow();
    grades->actions().at(2)->trigger();  // 三等
    QCOMPARE(form.ReportGrade(), std::optional<Grade>(Grade::Order3));
    Form1 later;
    QCOMPARE(later.ReportGrade(), std::optional<Grade>(Grade::Order3));
    grades->actions().at(0)->trigger();  // none
    QCOMPARE(later.ReportGrade(), std::optional<Grade>());

    // A right click on the window's ground opens it.
    bool shown = false;
    QTimer::singleShot(200, [&] {
      shown = menu->isVisible();
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), form.mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(&form, &event);
    QVERIFY(shown);
  }

  // F6, the name, Enter, the new value, Ctrl+Enter: the table closes and the
  // computation runs with the mended reply without a dialog; the window then
  // shows what the terminal shows for --replies F --set B7=… (F the
  // computation's journal). At most 15 keys.
  void theRepliesTableMendsOneAngleInAFewKeys() {
    std::mt19937 rng(12);
    const quorvel::testing::Polygon polygon = quorvel::testing::GeneratePolygon(rng, 12);
    const quorvel::testing::Entry entry =
        quorvel::testing::EnterPolygon(polygon, quorvel::StartingCase::OuterSide, 2, 1.0, rng).entry;
    Form1 form;
    QVERIFY(Show(form));
    Compute(form, RepliesOf(entry));
    const QStringList journals = JournalFiles();
    QCOMPARE(journals.size(), 1);
    // A seven-character angle, ddd.mmss as a surveyor types it.
    QString value = QString::fromStdString(entry.triangles[6].b.typed()).left(7);
    value[6] = value[6] == '7' ? '8' : '7';
    QCOMPARE(value.size(), 7);

    int keys = 1;  // F6
    DialogDriver none(form, {});
    DriveTable(form, [&](quorvel::RepliesTable& table) {
      QCOMPARE(QApplication::focusWidget(), table.SearchBox());
      QTest::keyClicks(table.SearchBox(), QStringLiteral("B7"));
      QTest::keyClick(table.SearchBox(), Qt::Key_Return);
      keys += 3;
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      QVERIFY(editor != nullptr && editor != table.SearchBox());
      QCOMPARE(editor->selectedText(), QString::fromStdString(entry.triangles[6].b.typed()));
      QTest::keyClicks(editor, value);
      QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
      keys += static_cast<int>(value.size()) + 1;
    });
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F6);
    QCOMPARE(keys, 12);  // the table came up and took every key
    QVERIFY(none.dialogs.empty());  // every dialog answered from the table
    QVERIFY(none.messages.empty());
    QVERIFY(keys <= 15);
    qInfo("12 triangles: %d keys to mend one angle with the replies table (F6)", keys);

    const quorvel::testing::ConsoleRun set = quorvel::testing::RunConsole(
        "", {"--replies", PathOf(Form1::JournalFolder() + '/' + journals.front()).string(), "--set",
             "B7=" + value.toStdString()});
    QCOMPARE(set.status, 0);
    quorvel::testing::WindowState expected = StateOf(Form1());
    for (const QString& line : QString::fromStdString(set.out).split('\n')) {
      const qsizetype eq = line.indexOf(" = ");
      if ((line.startsWith("Text") || line.startsWith("Label")) && eq > 0) expected[line.left(eq)] = line.mid(eq + 3);
    }
    QCOMPARE(StateOf(form), expected);
    QCOMPARE(JournalFiles().size(), 2);  // the table's computation is journalled too
  }

  // Esc closes the table and changes nothing; a changed N hands over to the
  // dialogs at the first prompt that no longer matches.
  void theRepliesTableEscChangesNothingAndANewNHandsOver() {
    Form1 form;
    QVERIFY(Show(form));
    {  // before any computation: said, no table
      DialogDriver driver(form, {});
      QTest::keyClick(&form, Qt::Key_F6);
      QCOMPARE(driver.messages.size(), std::size_t{1});
      QCOMPARE(driver.messages.front().text, Q(std::string(quorvel::session::kNoTable)));
    }
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Compute(form, RepliesOf(quorvel::testing::WorkedExample()));
    const quorvel::testing::WindowState done = StateOf(form);
    const std::vector<RecordedReply> replies = form.LastReplies();

    bool shown_once = false;
    DriveTable(form, [&](quorvel::RepliesTable& table) {
      shown_once = true;
      QTest::keyClicks(table.SearchBox(), QStringLiteral("B3"));
      QTest::keyClick(table.SearchBox(), Qt::Key_Return);
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.1"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // ends the editing
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // closes the table
    });
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F6);
    QVERIFY(shown_once);
    QCOMPARE(StateOf(form), done);
    QVERIFY(form.LastReplies() == replies);
    QCOMPARE(JournalFiles().size(), 1);

    DialogDriver shown(form, {});
    bool shown_again = false;
    DriveTable(form, [&](quorvel::RepliesTable& table) {
      shown_again = true;
      QTest::keyClicks(table.SearchBox(), QStringLiteral("n"));
      QTest::keyClick(table.SearchBox(), Qt::Key_Return);
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
      QTest::mouseClick(table.findChild<QPushButton*>(QStringLiteral("Compute")), Qt::LeftButton);
    });
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F6);
    QVERIFY(shown_again);
    QCOMPARE(form.LastReplies().front().reply, std::string("6"));
    QVERIFY(!shown.dialogs.empty());
    QCOMPARE(shown.dialogs.front().prompt, Q(std::string(quorvel::texts::NamePrompt)));
    QCOMPARE(form.LastReplies().front().reply, std::string("6"));
  }

  // The search box takes a name as a Chinese input method types it: full
  // width, in any case, with blanks (the ideographic one too) around it.
  void theRepliesTableFindsAFullWidthName() {
    std::mt19937 rng(12);
    const quorvel::testing::Polygon polygon = quorvel::testing::GeneratePolygon(rng, 12);
    const quorvel::testing::Entry entry =
        quorvel::testing::EnterPolygon(polygon, quorvel::StartingCase::OuterSide, 2, 1.0, rng).entry;
    Form1 form;
    QVERIFY(Show(form));
    Compute(form, RepliesOf(entry));
    QVERIFY(form.LastResults().complete);
    const QString b7 = QString::fromStdString(entry.triangles[6].b.typed());
    QVERIFY(b7 != QString::fromStdString(entry.triangles[6].a.typed()));
    for (const QString& typed : {QStringLiteral("Ｂ７"), QStringLiteral("\u3000ｂ７ ")}) {
      QString selected = QStringLiteral("(no editor)");
      bool shown = false;
      DriveTable(form, [&](quorvel::RepliesTable& table) {
        shown = true;
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(table.SearchBox(), &commit);
        QCOMPARE(table.SearchBox()->text(), typed);
        QTest::keyClick(table.SearchBox(), Qt::Key_Return);
        if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor != table.SearchBox()) {
          selected = editor->selectedText();
        }
        // Esc ends the editing, then closes the table.
        while (table.isVisible() && QApplication::focusWidget() != nullptr) {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
      });
      form.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&form));
      QTest::keyClick(&form, Qt::Key_F6);
      QVERIFY2(shown, qPrintable(typed));
      QCOMPARE(selected, b7);
    }
  }

  // The table of the largest computation there is, 100 000 triangles,
  // opened from its replies file: a row per named reply, up at once, and the
  // search reaches the last.
  void theRepliesTableOfTheLargestComputation() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("100000.replies"));
    const quorvel::testing::ConsoleRun made = quorvel::testing::RunConsole(
        quorvel::testing::ComputeOnce(quorvel::bench::Replies(100000)), {"--record", PathOf(file).string()});
    QCOMPARE(made.status, 0);
    Form1 form;
    QVERIFY(Show(form));
    QVERIFY(form.OpenReplies(file));
    const std::size_t named = quorvel::NameReplies(form.LastReplies()).size();
    QVERIFY(named > 400000);

    using Clock = std::chrono::steady_clock;
    Clock::time_point pressed, up, found;
    int rows = 0;
    QString editing;
    QString expected = QStringLiteral("(none)");
    if (const auto last = quorvel::FindReply(form.LastReplies(), "C100000")) expected = Q(last->value);
    DriveTable(form, [&](quorvel::RepliesTable& table) {
      up = Clock::now();
      rows = table.Table()->model()->rowCount();
      QTest::keyClicks(table.SearchBox(), QStringLiteral("C100000"));
      QTest::keyClick(table.SearchBox(), Qt::Key_Return);
      found = Clock::now();
      if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor != table.SearchBox()) {
        editing = editor->selectedText();
      }
      while (table.isVisible() && QApplication::focusWidget() != nullptr) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      }
    });
    QVERIFY(QTest::qWaitForWindowActive(&form));
    pressed = Clock::now();
    QTest::keyClick(&form, Qt::Key_F6);
    QCOMPARE(static_cast<std::size_t>(rows), named);
    QCOMPARE(editing, expected);
    const auto ms = [](Clock::duration d) { return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
    qInfo("100000 triangles, %zu named replies: the table up %lld ms after F6, C100000 found in %lld ms", named,
          ms(up - pressed), ms(found - up));
  }

  // The keys that mend one mistyped angle of a twelve-triangle computation:
  // every reply typed again, against F5, the one angle typed over, and Enter
  // through the rest.
  void keysToMendOneAngleOfTwelveTriangles() {
    std::mt19937 rng(12);
    const quorvel::testing::Polygon polygon = quorvel::testing::GeneratePolygon(rng, 12);
    quorvel::testing::Entry entry =
        quorvel::testing::EnterPolygon(polygon, quorvel::StartingCase::OuterSide, 2, 1.0, rng).entry;
    const QStringList right = RepliesOf(entry);
    const std::string angle = entry.triangles[6].a.typed();
    entry.triangles[6].a = std::string(angle).replace(angle.size() - 2, 2, "99");  // the last digits mistyped
    const QStringList wrong = RepliesOf(entry);
    const qsizetype at = OnlyDifference(right, wrong);
    QVERIFY(at > 0);

    Form1 form;
    QVERIFY(Show(form));
    int typed = 0;
    CheckRun(form, wrong, wrong, DialogDriver::Keys::Keyboard,
             [&] { QTest::keyClick(form.Command(1), Qt::Key_Space); }, nullptr, &typed);
    // Typed again from the start: the compute command, then every reply.
    int retyped = 0;
    CheckRun(form, right, right, DialogDriver::Keys::Keyboard,
             [&] { QTest::keyClick(form.Command(1), Qt::Key_Space); }, nullptr, &retyped);
    ++retyped;
    const quorvel::testing::WindowState done = StateOf(form);

    QStringList answers = KeepAll(right.size());
    answers[at] = right[at];
    int mended = 0;
    CheckRun(form, right, answers, DialogDriver::Keys::Keyboard, [&] { PressF5(form); }, nullptr, &mended);
    ++mended;  // F5
    QCOMPARE(StateOf(form), done);
    QCOMPARE(mended, static_cast<int>(right.size()) + static_cast<int>(right[at].size()) + 1);
    qInfo("12 triangles, %lld dialogs: %d keys to type every reply again, %d with F5", static_cast<long long>(right.size()),
          retyped, mended);
  }

 private:
  QTemporaryDir settings_dir_;
};

QTEST_MAIN(ReplayTest)
#include "replay_test.moc"
