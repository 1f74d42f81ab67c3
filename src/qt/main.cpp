// quorvel: the window program.
#include <QApplication>

#include "qt/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quorvel::SetUpApplication(app);
  quorvel::Form1 form;
  form.ShowAtStart();
  // A replies file named on the command line is offered by the first computation.
  if (const QStringList args = QApplication::arguments(); args.size() > 1) form.OpenReplies(args.at(1));
  return QApplication::exec();
}
