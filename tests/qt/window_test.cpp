// The window driven as a surveyor drives it: the real Form1, the real modal
// dialogs, mouse and keyboard, on Qt's offscreen platform. What the dialogs
// ask and what the window shows is checked against the terminal front end run
// with the same replies, and the key texts against their literal wording.
#include <QAccessible>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <set>

#include "dialog_driver.h"
#include "scenarios.h"
#include "window_run.h"
#include "layout/layout.h"

using quorvel::Caption;
using quorvel::Form1;
using quorvel::testing::DialogDriver;
using quorvel::testing::FieldOf;
using quorvel::testing::LabelOf;
using quorvel::testing::SeenDialog;
using quorvel::testing::StateOf;
using quorvel::testing::WindowState;
using quorvel::testing::Compute;
using quorvel::testing::Expected;
using quorvel::testing::PaintWatcher;
using quorvel::testing::RepliesOf;
using quorvel::testing::RunConsole;
using enum quorvel::Field;
using enum quorvel::Label;

namespace {

const QString kNPrompt = QStringLiteral("请输入三角形的个数 N ");
const QString kXaPrompt = QStringLiteral("请输入起始点 A 的纵座标 Xa :");
const QString kXaReentry = QStringLiteral("输入起始点 A 正确的纵座标 Xa :");
const QString kPacePrompt = QStringLiteral(
    "需要显示待定点的座标，第一次请输入一个不等于零的任意数，以后只须点击确定键，或者点击键输入键");

QStringList Prompts(const std::vector<SeenDialog>& dialogs) {
  QStringList prompts;
  for (const SeenDialog& d : dialogs) prompts << d.prompt;
  return prompts;
}

QColor PixelAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

bool Near(const QColor& a, const QColor& b, int tolerance = 0) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

}  // namespace

class WindowTest final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);  // the journals go to the test's place, not the user's
    quorvel::SetUpApplication(*qApp);
    // The offscreen platform says for every dialog that it cannot pass size
    // hints on; that is noise here.
    static QtMessageHandler test_log = nullptr;
    test_log = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
      if (!text.contains("propagateSizeHints")) test_log(type, context, text);
    });
  }

  void layoutTablesAreComplete() {
    std::set<std::string_view> names;
    int fields = 0, labels = 0, buttons = 0;
    for (const auto& c : quorvel::layout::Controls()) {
      QVERIFY2(names.insert(c.name).second, c.name.data());
      fields += c.kind == quorvel::layout::Kind::Field;
      labels += c.kind == quorvel::layout::Kind::Label;
      buttons += c.kind == quorvel::layout::Kind::Button;
      // Everything lies inside the layout's extent.
      QVERIFY(c.left >= 1080 && c.left + c.width <= quorvel::layout::kClientWidth);
      QVERIFY(c.top >= 840 && c.top + c.height <= quorvel::layout::kClientHeight);
      if (c.kind == quorvel::layout::Kind::Field) {
        QCOMPARE(c.height, 285);
        QVERIFY2(quorvel::layout::FindControl(c.named_by) != nullptr, c.name.data());
      }
    }
    QCOMPARE(fields, quorvel::kFieldCount);
    QCOMPARE(labels, quorvel::kLabelCount);
    QCOMPARE(buttons, 2);
    for (int n = 1; n <= quorvel::kFieldCount; ++n) QVERIFY(names.count(QString("Text%1").arg(n).toStdString()) == 1);
    for (int n = 1; n <= quorvel::kLabelCount; ++n) QVERIFY(names.count(QString("Label%1").arg(n).toStdString()) == 1);

    std::set<int> lines;
    for (const auto& line : quorvel::layout::Lines()) lines.insert(quorvel::layout::NumberOf(line.name));
    QCOMPARE(lines.size(), std::size_t{40});
    QCOMPARE(*lines.begin(), 1);
    QCOMPARE(*lines.rbegin(), 40);
  }

  void initialState() {
    Form1 form;
    form.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QString("Form1"));
    QCOMPARE(form.size(), QSize(937, 665));
    // Wholly on the screen.
    QVERIFY(form.screen()->availableGeometry().contains(form.frameGeometry()));

    QCOMPARE(form.findChildren<QLineEdit*>().size(), 25);
    QCOMPARE(form.findChildren<Caption*>().size(), 96);
    QCOMPARE(form.findChildren<QPushButton*>().size(), 2);
    for (int n = 1; n <= 25; ++n) {
      QCOMPARE(form.FieldWidget(FieldOf(n))->text(), QString());
      QVERIFY(!form.FieldWidget(FieldOf(n))->isReadOnly());  // the user may type into a field
    }
    QCOMPARE(form.LabelWidget(Label27)->text(), QString(" wb"));
    for (int n : {9, 10, 11, 35, 36, 37}) QCOMPARE(form.LabelWidget(LabelOf(n))->text(), QString());
    QCOMPARE(form.LabelWidget(Label1)->text(), QString("Quorvel"));
    QCOMPARE(form.LabelWidget(Label15)->text(), QString("   极条件    闭合差 w2"));
    QCOMPARE(form.LabelWidget(Label41)->text(), QString(" N"));
    QCOMPARE(form.Command(1)->text(), QString("计 算"));
    QCOMPARE(form.Command(2)->text(), QString("结 束"));

    // Where a label and a field overlap, the field lies on top.
    const QObjectList stacking = form.children();
    int overlaps = 0;
    for (int t = 1; t <= 25; ++t) {
      for (int l = 1; l <= 96; ++l) {
        if (!form.FieldWidget(FieldOf(t))->geometry().intersects(form.LabelWidget(LabelOf(l))->geometry())) continue;
        ++overlaps;
        QVERIFY2(stacking.indexOf(form.FieldWidget(FieldOf(t))) > stacking.indexOf(form.LabelWidget(LabelOf(l))),
                 qPrintable(form.FieldWidget(FieldOf(t))->objectName() + " under " + form.LabelWidget(LabelOf(l))->objectName()));
      }
    }
    QVERIFY(overlaps > 0);  // Label35 reaches under Text17, for one

    // Typing into a field is allowed and changes nothing else.
    const WindowState before = StateOf(form);
    QTest::keyClicks(form.FieldWidget(Text13), "12");
    QCOMPARE(form.FieldWidget(Text13)->text(), QString("12"));
    WindowState after = StateOf(form);
    after["Text13"] = QString();
    QCOMPARE(after, before);
  }

  void outerSideCaseThenAnotherCase() {
    Form1 form;
    form.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    std::vector<SeenDialog> seen;
    Compute(form, RepliesOf(quorvel::testing::OuterSide()), DialogDriver::Keys::Mouse, &seen);
    if (QTest::currentTestFailed()) return;

    const QStringList prompts = Prompts(seen);
    QCOMPARE(prompts.first(), kNPrompt);
    QCOMPARE(prompts[1], kXaPrompt);
    QCOMPARE(prompts[3], kXaReentry);
    QCOMPARE(seen[3].window["Text1"], QString());  // blank while Xa is typed again
    QCOMPARE(seen[4].window["Text1"], QString(" 1100.000"));
    QCOMPARE(prompts.count(kPacePrompt), 5);
    QCOMPARE(prompts.last(), kPacePrompt);

    QCOMPARE(form.FieldWidget(Text9)->text(), QString("中心多边形有5个三角形"));
    QCOMPARE(form.FieldWidget(Text25)->text(), QString("由 A--B 的外侧边为起算起始边"));
    QCOMPARE(form.FieldWidget(Text3)->text(), QString("没有外方位角"));
    QCOMPARE(form.FieldWidget(Text4)->text(), QString("没有定向角"));
    QCOMPARE(form.FieldWidget(Text21)->text(), QString("由A-B边起算"));
    QCOMPARE(form.FieldWidget(Text23)->text(), QString("C点为待定点"));
    QCOMPARE(form.FieldWidget(Text5)->text(), QString(" 5"));
    QCOMPARE(form.LabelWidget(Label9)->text(), QString("A5"));
    QCOMPARE(form.LabelWidget(Label10)->text(), QString("B5"));
    QCOMPARE(form.LabelWidget(Label11)->text(), QString("C5"));
    QCOMPARE(form.LabelWidget(Label27)->text(), QString("W5"));
    QCOMPARE(form.FieldWidget(Text20)->text(), QString("1 秒"));
    QCOMPARE(form.FieldWidget(Text10)->text(), QString("1.67 秒"));
    QCOMPARE(form.FieldWidget(Text11)->text(), QString("-2.71 单位"));
    QCOMPARE(form.LabelWidget(Label35)->text(), QString("D$5"));
    QCOMPARE(form.FieldWidget(Text17)->text(), QString("  A"));
    QCOMPARE(form.FieldWidget(Text18)->text(), QString("1100.000"));  // A again, around the polygon
    QCOMPARE(form.FieldWidget(Text19)->text(), QString("2000.000"));
    QVERIFY(form.FieldWidget(Text15)->text().startsWith("1/"));
    // A long text shows its beginning.
    QCOMPARE(form.FieldWidget(Text25)->cursorPosition(), 0);

    // The window keeps the computation's results record, as the fields show it.
    {
      const quorvel::Results& results = form.LastResults();
      QVERIFY(results.complete);
      QCOMPARE(QString::fromStdString(results.xa.text()), QString("1100"));
      QCOMPARE(QString::fromStdString(results.w1_text), form.FieldWidget(Text10)->text());
      QCOMPARE(QString::fromStdString(results.m_text), form.FieldWidget(Text15)->text());
      QCOMPARE(results.points.size(), std::size_t{5});
      QCOMPARE(QString::fromStdString("  " + results.points.back().name), form.FieldWidget(Text17)->text());
      QCOMPARE(QString::fromStdString(results.points.back().x_text), form.FieldWidget(Text18)->text());
    }

    // Another case: B half given, so no starting case and no coordinate
    // routine. What it does not write stays as the first computation left it.
    const WindowState first = StateOf(form);
    Compute(form, RepliesOf(quorvel::testing::NoStartingCase()));
    if (QTest::currentTestFailed()) return;
    for (const char* kept : {"Text3", "Text4", "Text21", "Text25", "Text13", "Text14", "Text15", "Text17",
                             "Text18", "Text19", "Label35", "Label36", "Label37"}) {
      QCOMPARE(StateOf(form)[kept], first.at(kept));
    }
    QCOMPARE(form.FieldWidget(Text16)->text(), QString(" 1050.000"));
    QCOMPARE(form.FieldWidget(Text22)->text(), QString(" 0.000"));
    QVERIFY(form.isVisible());
    QVERIFY(form.LastResults().complete);
    QVERIFY(form.LastResults().points.empty());  // a record of its own, not the first one's
    QCOMPARE(QString::fromStdString(form.LastResults().mb_text), form.FieldWidget(Text12)->text());
  }

  void geometryFontsAndColours_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    const QString sans = "Noto Sans CJK SC", song = "Noto Serif CJK SC";
    // Twips of the design; the window draws 15 to a pixel.
    QTest::newRow("Text13") << 3240 << 3210 << 1215 << 285 << sans << 8.25;
    QTest::newRow("Label18") << 1800 << 3120 << 1455 << 375 << sans << 8.25;
    QTest::newRow("Command1") << 5760 << 9480 << 855 << 495 << sans << 8.25;
    QTest::newRow("Command2") << 6960 << 9480 << 855 << 495 << sans << 8.25;
    QTest::newRow("Label1") << 4920 << 840 << 4575 << 375 << song << 15.75;
    QTest::newRow("Label13") << 4080 << 1920 << 2535 << 255 << sans << 9.75;
    QTest::newRow("Label2") << 1440 << 4080 << 2295 << 255 << song << 12.0;
    QTest::newRow("Label9") << 3960 << 7800 << 375 << 255 << song << 10.5;
    QTest::newRow("Label22") << 5520 << 8280 << 2415 << 255 << song << 14.25;
    QTest::newRow("Label85") << 13080 << 1080 << 135 << 255 << sans << 12.0;
    QTest::newRow("Label92") << 10680 << 3480 << 855 << 255 << sans << 8.25;
    QTest::newRow("Text25") << 7080 << 1560 << 3375 << 285 << sans << 8.25;
  }

  void geometryFontsAndColours() {
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, family);
    QFETCH(double, points);
    Form1 form;
    auto* widget = form.findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), QRect(left / 15, top / 15, width / 15, height / 15));
    const QFontInfo info(widget->font());
    QCOMPARE(info.family(), family);  // the face is really there, not a fallback
    QVERIFY(info.bold());
    QCOMPARE(widget->font().weight(), QFont::Bold);
    QCOMPARE(widget->font().pointSizeF(), points);
    QVERIFY(QFontMetrics(widget->font()).inFontUcs4(U'闭'));
  }

  void linesAndColours() {
    Form1 form;
    form.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage image = form.grab().toImage();
    const QColor ground(255, 255, 192), red(255, 0, 0), brown(192, 64, 0), black(0, 0, 0);
    QCOMPARE(PixelAt(image, 20, 20), ground);

    // Line6, the known side A-B of the outer side case: red, 3 pixels wide,
    // at y = 3480 twips, from x = 11640 to 13080.
    for (int y : {231, 232, 233}) QCOMPARE(PixelAt(image, 824, y), red);
    for (int y : {229, 235}) QVERIFY(!Near(PixelAt(image, 824, y), red, 60));
    QVERIFY(!Near(PixelAt(image, 770, 232), red, 60));  // it starts at A, x = 776
    // Line40, the top of the box: brown, 3 wide.
    for (int y : {447, 448, 449}) QCOMPARE(PixelAt(image, 444, y), brown);
    QCOMPARE(PixelAt(image, 444, 451), ground);
    // Line1, an outer side of sketch 1: default colour, 2 wide.
    for (int y : {87, 88}) QCOMPARE(PixelAt(image, 824, y), black);
    for (int y : {85, 90}) QCOMPARE(PixelAt(image, 824, y), ground);
    // Line32, the green stroke of Qa, and Line29, the red azimuth arrow, are
    // slanted: some pixel near their middle has their colour.
    auto any_near = [&](int cx, int cy, const QColor& colour) {
      for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
          if (Near(PixelAt(image, cx + dx, cy + dy), colour, 40)) return true;
      return false;
    };
    QVERIFY(any_near(748, 592, QColor(0, 192, 0)));
    QVERIFY(any_near(724, 592, red));

    // The commands are light cyan, the fields white.
    const QImage button = form.Command(1)->grab().toImage();
    QCOMPARE(PixelAt(button, 5, 5), QColor(192, 255, 255));
    const QImage field = form.FieldWidget(Text13)->grab().toImage();
    QCOMPARE(PixelAt(field, field.width() - 6, field.height() / 2), QColor(255, 255, 255));
  }

  void captionsWrapAtTheirBlanks() {
    Form1 form;
    auto lines = [&](int n) {
      Caption* label = form.LabelWidget(LabelOf(n));
      return quorvel::CaptionLines(label->text(), QFontMetricsF(label->font()), label->width());
    };
    QCOMPARE(lines(14), QStringList({" 中心条件", "闭合差 w1"}));
    QCOMPARE(lines(18), QStringList({"      最弱边", "边长权倒数 1/P"}));
    QCOMPARE(lines(17), QStringList({" 测角中误差", "mb"}));
    QCOMPARE(lines(5), QStringList({"   已知点 A", "外方位角 Ta"}));
    // Every 375-twip label takes two lines, every other one line, and each
    // line fits its label.
    for (const auto& c : quorvel::layout::Controls()) {
      if (c.kind != quorvel::layout::Kind::Label || c.caption.empty()) continue;
      const int n = quorvel::layout::NumberOf(c.name);
      const QStringList wrapped = lines(n);
      QCOMPARE(wrapped.size(), c.height == 375 && c.width < 2000 ? 2 : 1);
      if (wrapped.size() == 2) {
        for (const QString& line : wrapped) {
          QVERIFY2(QFontMetricsF(form.LabelWidget(LabelOf(n))->font()).horizontalAdvance(line) <= form.LabelWidget(LabelOf(n))->width(),
                   qPrintable(line));
        }
      }
    }
    // Both lines are painted: ink in the upper and in the lower half.
    form.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage label = form.LabelWidget(Label18)->grab().toImage();
    auto ink = [&](int from, int to) {
      int dark = 0;
      for (int y = from; y < to; ++y)
        for (int x = 0; x < label.width(); ++x) dark += label.pixelColor(x, y).lightness() < 100;
      return dark;
    };
    QVERIFY(ink(0, label.height() / 2) > 10);
    QVERIFY(ink(label.height() / 2, label.height()) > 10);
  }

  void keyboardAndScreenReader() {
    Form1 form;
    form.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Command(1));

    // Tab walks the layout from top to bottom, left to right.
    const QStringList order = {"Text9",  "Text25", "Text10", "Text11", "Text12", "Text13", "Text14",
                               "Text15", "Text1",  "Text2",  "Text16", "Text22", "Text23", "Text24",
                               "Text5",  "Text20", "Text3",  "Text6",  "Text7",  "Text8",  "Text21",
                               "Text17", "Text18", "Text19", "Text4",  "Command1", "Command2", "Text9"};
    form.FieldWidget(Text9)->setFocus();
    QStringList walked{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, order);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.Command(1));

    // A whole computation of the azimuth case by keys alone: Space on the
    // focused command, each reply typed and confirmed with Enter, every
    // empty reply given by Esc.
    Compute(form, RepliesOf(quorvel::testing::AzimuthSide()), DialogDriver::Keys::Keyboard);
    if (QTest::currentTestFailed()) return;
    QTRY_COMPARE(QApplication::focusWidget(), form.Command(1));  // back on the window
    QCOMPARE(form.FieldWidget(Text25)->text(), QString("由 A 点为起始点，A 点的外方位角和定向角 Qa 起算"));
    QCOMPARE(form.FieldWidget(Text3)->text(), QString(" 123.45300"));
    QCOMPARE(form.FieldWidget(Text4)->text(), QString(" 60.00000"));
    QCOMPARE(form.FieldWidget(Text21)->text(), QString(" 250.5000"));
    QCOMPARE(form.FieldWidget(Text16)->text(), QString("B点为待定点"));
    QCOMPARE(form.LabelWidget(Label35)->text(), QString("D$6"));
    QCOMPARE(form.FieldWidget(Text17)->text(), QString("  A"));
    QCOMPARE(form.FieldWidget(Text18)->text(), QString("500.000"));
    QCOMPARE(form.FieldWidget(Text19)->text(), QString("600.000"));

    // Enter on the focused command runs it as well; the fault report is
    // closed with Enter.
    DialogDriver driver(form, {"abc"}, DialogDriver::Keys::Keyboard);
    QTest::keyClick(form.Command(1), Qt::Key_Return);
    QCOMPARE(driver.dialogs.size(), std::size_t{1});
    QCOMPARE(driver.messages.size(), std::size_t{1});
    QTRY_COMPARE(QApplication::focusWidget(), form.Command(1));

    // What a screen reader hears.
    const std::pair<quorvel::Field, const char*> names[] = {
        {Text10, "中心条件 闭合差 w1"}, {Text11, "极条件 闭合差 w2"}, {Text12, "测角中误差 mb"},
        {Text13, "最弱边 边长权倒数 1/P"}, {Text1, "已知点 A 纵座标 Xa"}, {Text3, "已知点 A 外方位角 Ta"},
        {Text9, "三角形个数说明"}, {Text5, "三角形号"}, {Text6, "求 距 角 A"}, {Text17, "待定点点名 d$"},
        {Text4, "定向角 Q"}};
    for (const auto& [field, name] : names) QCOMPARE(AccessibleName(form.FieldWidget(field)), QString(name));
    QCOMPARE(AccessibleName(form.Command(1)), QString("计 算"));
    QCOMPARE(AccessibleName(form.Command(2)), QString("结 束"));
    std::set<QString> distinct;
    for (int n = 1; n <= 25; ++n) {
      const QString name = AccessibleName(form.FieldWidget(FieldOf(n)));
      QVERIFY2(!name.isEmpty() && name == name.simplified(), qPrintable(form.FieldWidget(FieldOf(n))->objectName()));
      distinct.insert(name);
    }
    QCOMPARE(distinct.size(), std::size_t{25});
  }

  void faultIsReportedAndTheWindowComputesAgain() {
    Form1 form;
    form.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Cancel gives the empty reply even over a typed text: N is empty, the
    // N sentence says so, and an empty N is no number.
    {
      DialogDriver driver(form, {quorvel::testing::kCancel + "5"});
      QTest::mouseClick(form.Command(1), Qt::LeftButton);
      QCOMPARE(driver.dialogs.size(), std::size_t{1});
      QCOMPARE(driver.messages.size(), std::size_t{1});
      QCOMPARE(driver.messages[0].icon, QMessageBox::Critical);
    }
    QCOMPARE(form.FieldWidget(Text9)->text(), QString("中心多边形有个三角形"));

    // N that is not a number: the N sentence is written, then the report.
    {
      DialogDriver driver(form, {"abc"});
      QTest::mouseClick(form.Command(1), Qt::LeftButton);
      QCOMPARE(driver.messages.size(), std::size_t{1});
      QCOMPARE(driver.messages[0].icon, QMessageBox::Critical);
      QVERIFY(driver.messages[0].text.contains("abc"));
      QVERIFY(driver.messages[0].text.contains("计算中止"));
    }
    QVERIFY(form.isVisible());
    QCOMPARE(form.FieldWidget(Text9)->text(), QString("中心多边形有abc个三角形"));

    // An angle that is not a number stops the computation after its
    // triangle is entered; what was written stays.
    QStringList replies = RepliesOf(quorvel::testing::OuterSide()).mid(0, 20);
    replies << "57.4146" << "" << "47.1815" << "" << "x" << "";
    const Expected expected = RunConsole(replies, StateOf(form));
    QCOMPARE(expected.errors.size(), 1);
    {
      DialogDriver driver(form, replies);
      QTest::mouseClick(form.Command(1), Qt::LeftButton);
      QCOMPARE(driver.RepliesLeft(), 0);
      QCOMPARE(driver.messages.size(), std::size_t{1});
      QCOMPARE(driver.messages[0].text, expected.errors[0]);
    }
    QCOMPARE(StateOf(form), expected.final_state);
    QCOMPARE(form.FieldWidget(Text8)->text(), QString(" x"));

    // And the next computation runs whole.
    Compute(form, RepliesOf(quorvel::testing::OuterSide()));
  }

  // Last: both ways of ending leave the event loop, which ends the program.
  void endCommandAndClosingEndTheProgram() {
    for (int way = 0; way < 2; ++way) {
      Form1 form;
      form.ShowAtStart();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      QTimer::singleShot(0, &form, [&form, way] {
        if (way == 0) {
          QTest::mouseClick(form.Command(2), Qt::LeftButton);
        } else {
          form.close();
        }
      });
      QTimer watchdog;
      watchdog.setSingleShot(true);
      connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
      watchdog.start(10000);
      QCOMPARE(QApplication::exec(), 0);
      QVERIFY(!form.isVisible());
    }
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
