// Shows Form1 and runs one computation of the outer side case (N = 5) through
// the real dialogs, then says "ready" on standard output and keeps the window
// up until it is closed, so that a screenshot can be taken of the result.
// With a number as argument it answers only that many dialogs and says
// "ready" while the next one waits. With "--replay K" it computes once, then
// runs the computation again as F5 does, keeps the first K offered replies
// with Enter and says "ready" while the next dialog waits with its offered
// reply. With "--table" it computes once, then opens the replies table (F6),
// goes to B3 and types a new value over it, and says "ready" with the table
// up. A helper of scripts/screenshot.sh; it is not installed.
#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "dialog_driver.h"
#include "qt/replies_table.h"
#include "scenarios.h"

namespace {

void SayReady() {
  std::printf("ready\n");
  std::fflush(stdout);
}

// Says "ready" once the driver's last reply is given and the next dialog is up.
void ReadyAtTheLastDialog(quorvel::testing::DialogDriver& driver) {
  driver.leave_last_open = true;
  driver.on_dialog = [&driver](QInputDialog&) {
    if (driver.RepliesLeft() == 0) QTimer::singleShot(200, SayReady);
  };
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);  // its journals are no user's
  quorvel::SetUpApplication(app);
  quorvel::Form1 form;
  form.ShowAtStart();
  QStringList replies = quorvel::testing::ToQt(quorvel::testing::Replies(quorvel::testing::OuterSide()));
  const bool replay = argc > 2 && std::strcmp(argv[1], "--replay") == 0;
  const bool table = argc > 1 && std::strcmp(argv[1], "--table") == 0;
  const bool stop_early = argc > 1 && !replay && !table;
  if (stop_early) replies = replies.mid(0, QString(argv[1]).toInt());

  quorvel::testing::DialogDriver driver(form, replies);
  std::unique_ptr<quorvel::testing::DialogDriver> again;  // the replay's
  if (stop_early) ReadyAtTheLastDialog(driver);
  QTimer::singleShot(300, &form, [&] {
    form.Command(1)->click();
    if (driver.ran_out || driver.RepliesLeft() != 0) {
      std::printf("replies did not match\n");
      std::fflush(stdout);
      return;
    }
    if (table) {
      driver.Stop();
      auto* poll = new QTimer(&form);
      QObject::connect(poll, &QTimer::timeout, [poll] {
        auto* shown = qobject_cast<quorvel::RepliesTable*>(QApplication::activeModalWidget());
        if (shown == nullptr || QApplication::activeWindow() != shown) return;
        poll->stop();
        QTest::keyClicks(shown->SearchBox(), QStringLiteral("B3"));
        QTest::keyClick(shown->SearchBox(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("48.0830"));
        QTimer::singleShot(300, SayReady);
      });
      poll->start(20);
      form.RepliesTableDialog();
      return;
    }
    if (!replay) {
      SayReady();
      return;
    }
    driver.Stop();
    again = std::make_unique<quorvel::testing::DialogDriver>(
        form, QStringList(QString(argv[2]).toInt(), quorvel::testing::kKeep), quorvel::testing::DialogDriver::Keys::Keyboard);
    ReadyAtTheLastDialog(*again);
    form.Recompute();
  });
  return QApplication::exec();
}
