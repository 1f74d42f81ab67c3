// What the window keeps of the typing, and what it does with it: the journal
// of every computation, F5 offering the last replies, a replies file opened
// or dropped, the replies and the report saved, and the context menu that
// lists these commands. Real Form1, real dialogs, offscreen.
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "dialog_driver.h"
#include "record/replies_file.h"
#include "scenarios.h"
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

}  // namespace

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

  // Each computation leaves a new replies file with every dialog's prompt
  // and reply, re-entries and confirmations included.
  void journalHoldsEveryTypedReply() {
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

    // A second computation gets a file of its own; the first is untouched.
    const QByteArray first = [&] {
      QFile f(Form1::JournalFolder() + '/' + files.front());
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Compute(form, replies);
    QCOMPARE(JournalFiles().size(), 2);
    QFile again(Form1::JournalFolder() + '/' + files.front());
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), first);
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

  // Typing over one offered angle during the replay changes what that angle
  // changes, no more: the window matches the terminal given the mended replies.
  void oneAngleTypedOverChangesWhatThatAngleChanges() {
    Form1 form;
    QVERIFY(Show(form));
    quorvel::testing::Entry entry = quorvel::testing::WorkedExample();
    const QStringList replies = RepliesOf(entry);
    Compute(form, replies);
    const quorvel::testing::WindowState before = StateOf(form);
    const quorvel::Results first = form.LastResults();

    entry.triangles[2].b = "48.0830";  // was 48.0825
    const QStringList mended = RepliesOf(entry);
    const qsizetype at = OnlyDifference(replies, mended);
    QVERIFY(at > 0);
    QStringList answers = KeepAll(replies.size());
    answers[at] = mended[at];
    CheckRun(form, mended, answers, DialogDriver::Keys::Keyboard, [&] { PressF5(form); });
    // The misclosures, the precision and the new points moved (the last
    // listed point closes on A whatever the angles).
    const quorvel::testing::WindowState after = StateOf(form);
    for (const char* name : {"Text10", "Text11", "Text12", "Text13", "Text14"}) {
      QVERIFY2(after.at(name) != before.at(name), name);
    }
    QVERIFY(form.LastResults().points[1].x_text != first.points[1].x_text);
    QCOMPARE(after.at("Text1"), before.at("Text1"));
    QCOMPARE(after.at("Text9"), before.at("Text9"));
  }

  // After a fault F5 offers every reply up to the faulty one; mending that
  // one and typing the rest computes as a clean run does.
  void afterAFaultF5OffersTheRepliesUpToTheFaultyOne() {
    Form1 form;
    QVERIFY(Show(form));
    quorvel::testing::Entry good = quorvel::testing::WorkedExample();
    quorvel::testing::Entry bad = good;
    bad.triangles[2].b = "48.0825x";
    const QStringList good_replies = RepliesOf(good);
    const QStringList bad_replies = RepliesOf(bad);
    const qsizetype faulty = OnlyDifference(good_replies, bad_replies);
    QVERIFY(faulty > 0);
    // The fault stops the computation once triangle 3 is entered.
    const qsizetype asked = faulty + 4;  // B confirmed, C typed and confirmed
    Compute(form, bad_replies.mid(0, asked));
    QVERIFY(!form.LastResults().complete);
    QCOMPARE(form.LastReplies().size(), static_cast<std::size_t>(asked));

    QStringList answers = KeepAll(asked);
    answers[faulty] = good_replies[faulty];
    answers << good_replies.mid(asked);
    std::vector<SeenDialog> seen;
    CheckRun(form, good_replies, answers, DialogDriver::Keys::Keyboard, [&] { PressF5(form); }, &seen);
    QCOMPARE(seen[static_cast<std::size_t>(faulty)].suggested, bad_replies[faulty]);
    for (std::size_t i = static_cast<std::size_t>(asked); i < seen.size(); ++i) QCOMPARE(seen[i].suggested, QString());
    QVERIFY(form.LastResults().complete);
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

  void badRepliesFilesAreSaidAndChangeNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("无法读取回答文件");
    QTest::newRow("wrong header") << QByteArray("quorvel 1\n? a\n= b\n") << QStringLiteral("第 1 行");
    QTest::newRow("later version") << QByteArray("quorvel-replies 2\n? a\n= b\n") << QStringLiteral("第 1 行");
    QTest::newRow("reply without prompt") << QByteArray("quorvel-replies 1\n= 5\n") << QStringLiteral("第 2 行");
    QTest::newRow("not UTF-8") << QByteArray("quorvel-replies 1\n? \xc7\xeb\n= 5\n") << QStringLiteral("第 2 行");
    QTest::newRow("truncated") << QByteArray("quorvel-replies 1\n? a\n= 5") << QStringLiteral("第 3 行");
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << QStringLiteral("无法读取回答文件");
  }

  void badRepliesFilesAreSaidAndChangeNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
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
    QCOMPARE(StateOf(form), state);
    QVERIFY(form.LastReplies() == last);
    QCOMPARE(JournalFiles().size(), 1);  // no computation started
  }

  // Ctrl+Shift+S and Ctrl+S through their functions (the file dialogs stay
  // out of it): the replies read back the same; the report and the points
  // beside it hold what the window showed; no report after a fault.
  void repliesAndReportAreSaved() {
    QTemporaryDir dir;
    Form1 form;
    QVERIFY(Show(form));
    const QStringList replies = RepliesOf(quorvel::testing::WorkedExample());
    Compute(form, replies);

    const QString replies_path = dir.filePath("saved.replies");
    QVERIFY(form.SaveReplies(replies_path));
    const quorvel::RepliesOrError read = quorvel::ReadRepliesFile(PathOf(replies_path));
    QVERIFY(read.ok());
    QVERIFY(read.replies == form.LastReplies());

    const QString report = dir.filePath("report.html");
    QVERIFY(form.SaveReport(report));
    QFile html(report);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    for (quorvel::Field field : {quorvel::Text10, quorvel::Text11, quorvel::Text12, quorvel::Text13, quorvel::Text15}) {
      QVERIFY2(text.contains(form.FieldWidget(field)->text()), qPrintable(form.FieldWidget(field)->text()));
    }
    QFile csv(dir.filePath("report.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString points = QString::fromUtf8(csv.readAll());
    for (const quorvel::ListedPoint& p : form.LastResults().points) QVERIFY(points.contains(Q(p.x_text)));

    // A computation stopped by a fault has no report: said, nothing written.
    Compute(form, {QStringLiteral("x")});  // N cannot be read: a fault at once
    const QDateTime written = QFileInfo(report).lastModified();
    {
      DialogDriver driver(form, {});
      QVERIFY(!form.SaveReport(report));
      QCOMPARE(driver.messages.size(), std::size_t{1});
      QVERIFY(driver.messages.front().text.contains(QStringLiteral("没有完成")));
      QCOMPARE(QFileInfo(report).lastModified(), written);
    }

    // Ctrl+S says the same without asking for a file.
    DialogDriver keys(form, {});
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(keys.messages.size(), std::size_t{1});
    QVERIFY(keys.messages.front().text.contains(QStringLiteral("没有完成")));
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
    QCOMPARE(keys.size(), std::size_t{4});
    QVERIFY(keys.count("F5") && keys.count("Ctrl+O") && keys.count("Ctrl+Shift+S") && keys.count("Ctrl+S"));
    QVERIFY(keys["Ctrl+S"].contains(QStringLiteral("报告")));
    QVERIFY(keys["Ctrl+O"].contains(QStringLiteral("回答文件")));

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
