#pragma once
// The replies table of the Qt window (F6): a row per named reply, the reply
// editable; a search box that puts the focus on the reply of the name typed;
// Ctrl+Enter or 计 算 accepts, Esc closes and changes nothing. The rows are
// the session's, shown through a model that makes a cell's text only as the
// view draws it, so that the table of 100 000 triangles opens at once.
#include <QDialog>
#include <vector>

#include "session/reply_names.h"

class QLineEdit;
class QTableView;

namespace quorvel {

class RepliesModel;

class RepliesTable final : public QDialog {
  Q_OBJECT
 public:
  RepliesTable(std::vector<NamedReply> rows, QWidget* parent);

  // The replies changed in the table, by name.
  std::vector<ReplyEdit> Edits() const;

  QLineEdit* SearchBox() const { return search_; }
  QTableView* Table() const { return table_; }

 private:
  // The focus on the reply of the name in the search box, all of it selected.
  void GoToName();
  void Compute();

  RepliesModel* model_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTableView* table_ = nullptr;
};

}  // namespace quorvel
