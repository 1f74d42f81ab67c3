/*
 * Shows the session's named replies in a modal dialog: a search box, a three-column table in which
 * only the reply column is editable, and a compute button. RepliesModel leaves the rows as given
 * and records typed replies by row index. RepliesTable finds a row by name through FindRow and, on
 * compute, ends any open edit and accepts. The caller reads Edits() after exec returns; it passes
 * the rows and the typed values to EditsOf.
 */
#include "qt/replies_table.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <map>
#include <string>
#include <utility>

#include "session/texts.h"

namespace quorvel {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The column order of the table; kReply is the only editable column.
enum Column { kName, kWhat, kReply };

}  // namespace

// The session's rows as the table shows them: the name, what it is and the
// reply, the reply editable. What is typed is kept beside the rows, by row;
// the rows themselves stay as the session gave them.
class RepliesModel final : public QAbstractTableModel {
 public:
  RepliesModel(std::vector<NamedReply> rows, QObject* parent) : QAbstractTableModel(parent), rows_(std::move(rows)) {}

  int rowCount(const QModelIndex& parent) const override {
    // A flat table: only the invisible root has rows, so any valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

  QVariant data(const QModelIndex& index, int role) const override {
    // Only display and edit text are served; every other role gets an empty value.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const NamedReply& reply = rows_[row];
    switch (index.column()) {
      case kName: return Q(reply.name);
      case kWhat: return Q(reply.description);
      case kReply: {
        // A typed value takes the place of the session's value for both display and edit, so the
        // editor reopens on the last typed text.
        const auto typed = typed_.find(row);
        return Q(typed != typed_.end() ? typed->second : reply.value);
      }
      default: return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Vertical headers and other roles fall back to the base class; the view hides the vertical
    // header anyway.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
      case kName: return Q(session::kTableName);
      case kWhat: return Q(session::kTableWhat);
      case kReply: return Q(session::kTableReply);
      default: return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags cell = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == kReply ? cell | Qt::ItemIsEditable : cell;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // Anything but an edit of the reply column is refused.
    if (!index.isValid() || index.column() != kReply || role != Qt::EditRole) return false;
    // An editor closed on the text it showed is no edit: the reply keeps its
    // bytes, whatever the text of the screen made of them.
    const QString text = value.toString();
    // The comparison is against the current text, typed or original. If a row's original is "A"
    // and "B" was typed, typing "A" again stores "A" as typed rather than removing the entry.
    if (text == data(index, Qt::EditRole).toString()) return true;
    // Stored as UTF-8; a row typed twice keeps only its last text.
    typed_[static_cast<std::size_t>(index.row())] = text.toStdString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
  }

  const std::vector<NamedReply>& Rows() const { return rows_; }

  std::vector<RowValue> Typed() const {
    std::vector<RowValue> typed;
    typed.reserve(typed_.size());
    // The map iterates in row order, so the edits come out sorted by row, one for each typed row.
    for (const auto& [row, value] : typed_) typed.push_back({row, value});
    return typed;
  }

 private:
  std::vector<NamedReply> rows_;
  // Keys are indices into rows_, which never changes, so they stay valid.
  std::map<std::size_t, std::string> typed_;
};

RepliesTable::RepliesTable(std::vector<NamedReply> rows, QWidget* parent) : QDialog(parent) {
  setObjectName("RepliesTable");
  setWindowTitle(Q(session::kTableTitle));
  setAccessibleName(Q(session::kTableTitle));
  auto* layout = new QVBoxLayout(this);

  auto* search_label = new QLabel(Q(session::kTableSearch), this);
  search_ = new QLineEdit(this);
  search_->setObjectName("Search");
  search_->setAccessibleName(Q(session::kTableSearch));
  search_label->setBuddy(search_);
  layout->addWidget(search_label);
  layout->addWidget(search_);

  model_ = new RepliesModel(std::move(rows), this);
  table_ = new QTableView(this);
  table_->setModel(model_);
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key typed on a cell starts editing it, as do the platform's edit key and a double click.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->horizontalHeader()->setSectionResizeMode(kWhat, QHeaderView::Stretch);
  // The name column is sized to its contents once, at construction; the description column takes
  // the remaining width.
  table_->resizeColumnToContents(kName);
  table_->setColumnWidth(kReply, 180);
  layout->addWidget(table_, 1);

  auto* help = new QLabel(Q(session::kTableKeys), this);
  help->setWordWrap(true);
  layout->addWidget(help);
  auto* compute = new QPushButton(Q(session::kTableCompute), this);
  compute->setObjectName("Compute");
  compute->setAutoDefault(false);  // Enter belongs to the search box and the table
  layout->addWidget(compute, 0, Qt::AlignRight);

  connect(search_, &QLineEdit::returnPressed, this, &RepliesTable::GoToName);
  connect(compute, &QPushButton::clicked, this, &RepliesTable::Compute);
  // Ctrl with either Return or the keypad's Enter computes from anywhere in the dialog, leaving
  // plain Enter to the search box and the table.
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &RepliesTable::Compute);
  }
  resize(560, 520);
  search_->setFocus();
}

void RepliesTable::GoToName() {
  // The search text goes to FindRow; when no row matches, focus stays in the search box.
  const std::optional<std::size_t> row = FindRow(model_->Rows(), search_->text().toStdString());
  if (!row) {
    search_->selectAll();  // no such name: typed again at once
    return;
  }
  // The found row's reply cell is made current, scrolled into view and opened for editing.
  const QModelIndex reply = model_->index(static_cast<int>(*row), kReply);
  table_->setCurrentIndex(reply);
  table_->scrollTo(reply);
  table_->setFocus();
  table_->edit(reply);  // the editor opens with the whole reply selected: typing replaces it
}

void RepliesTable::Compute() {
  // A reply still being edited is taken as it stands.
  table_->setCurrentIndex({});
  // Clearing the current index makes the view commit and close any open editor through setData
  // before accept ends exec.
  accept();
}

// EditsOf receives the unchanged rows together with only the rows that were typed in.
std::vector<ReplyEdit> RepliesTable::Edits() const { return EditsOf(model_->Rows(), model_->Typed()); }

}  // namespace quorvel
