#include "window/replies_table.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/texts.h"

namespace quorvel {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

enum Column { kName, kWhat, kReply };

}  // namespace

RepliesTable::RepliesTable(std::vector<NamedReply> rows, QWidget* parent) : QDialog(parent), rows_(std::move(rows)) {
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

  table_ = new QTableWidget(static_cast<int>(rows_.size()), 3, this);
  table_->setHorizontalHeaderLabels({Q(session::kTableName), Q(session::kTableWhat), Q(session::kTableReply)});
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const NamedReply& row = rows_[static_cast<std::size_t>(r)];
    for (const auto& [column, text] : {std::pair{kName, row.name}, {kWhat, row.description}}) {
      auto* item = new QTableWidgetItem(Q(text));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      table_->setItem(r, column, item);
    }
    table_->setItem(r, kReply, new QTableWidgetItem(Q(row.value)));
  }
  table_->horizontalHeader()->setSectionResizeMode(kWhat, QHeaderView::Stretch);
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
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &RepliesTable::Compute);
  }
  resize(560, 520);
  search_->setFocus();
}

void RepliesTable::GoToName() {
  const QString name = search_->text().trimmed();
  for (int r = 0; r < table_->rowCount(); ++r) {
    if (table_->item(r, kName)->text().compare(name, Qt::CaseInsensitive) != 0) continue;
    QTableWidgetItem* reply = table_->item(r, kReply);
    table_->setCurrentItem(reply);
    table_->scrollToItem(reply);
    table_->setFocus();
    table_->editItem(reply);  // the editor opens with the whole reply selected: typing replaces it
    return;
  }
  search_->selectAll();  // no such name: typed again at once
}

void RepliesTable::Compute() {
  // A reply still being edited is taken as it stands.
  table_->setCurrentItem(nullptr);
  accept();
}

std::vector<ReplyEdit> RepliesTable::Edits() const {
  std::vector<ReplyEdit> edits;
  for (int r = 0; r < table_->rowCount(); ++r) {
    const NamedReply& row = rows_[static_cast<std::size_t>(r)];
    const std::string value = table_->item(r, kReply)->text().toStdString();
    if (value != row.value) edits.push_back({row.name, value});
  }
  return edits;
}

}  // namespace quorvel
