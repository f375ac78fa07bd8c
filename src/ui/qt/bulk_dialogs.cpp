/*
 * Builds three dialogs from plain descriptions and turns their widgets back into plain answers.
 * The constructors lay out the widgets and hand the address of `result_` to the button row; a
 * press stores its button's number there and closes the dialog. The caller reads the answer from
 * the dialog object afterwards, so the object has to outlive its own closing. `result_` starts at
 * 2, so a dialog closed without a button reads as cancelled.
 */
#include "ui/qt/bulk_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/qt/dialog_parts.h"
#include "ui/qt/dialog_sizes.h"

namespace tv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A dialog of this file: its name, its caption, no help button.
void Frame(QDialog* d, const char* name, const std::string& caption) {
  d->setObjectName(QString::fromLatin1(name));
  d->setWindowTitle(Q(caption));
  d->setWindowFlags(d->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

}  // namespace

LinkChooser::LinkChooser(const LinkDialog& d, QWidget* parent) : QDialog(parent) {
  Frame(this, "LinkDialog", d.caption);
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("LinkFilter"));
  filter_->setPlaceholderText(QStringLiteral("Filter: part of an address or a SysOp name"));
  filter_->setClearButtonEnabled(true);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("LinkBoxes"));
  list_->setColumnCount(2);
  list_->setHeaderLabels({QStringLiteral("Link"), QStringLiteral("SysOp")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setAllColumnsShowFocus(true);
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(d.links.size()));
  for (size_t i = 0; i < d.links.size(); ++i) {
    auto* item = new QTreeWidgetItem({Q(d.links[i].first), Q(d.links[i].second)});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // A row shows a box only once it has a check state, so the unticked state is set explicitly.
    item->setCheckState(0, Qt::Unchecked);
    // The row carries its position in `d.links`, and Answer returns these positions, not the
    // addresses; the caller needs the same list in the same order to read them.
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    if (!d.links[i].second.empty()) item->setToolTip(0, Q(d.links[i].second));
    items.push_back(item);
  }
  // Added in one call, so that the view handles one insertion instead of one per link.
  list_->addTopLevelItems(items);
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->header()->setStretchLastSection(true);
  // The filter sees Space before the list does, which would otherwise act on the current row
  // alone.
  list_->installEventFilter(this);
  // Room for about twenty links; a hub's hundreds scroll.
  const int row = list_->fontMetrics().height() + 6;
  // One row more than there are links, held between 6 and 20: 3 links give 6 rows, 12 give 13 and
  // 500 give 20. This is only the minimum; the list has the layout's stretch and grows with the
  // dialog.
  list_->setMinimumHeight(std::min(20, std::max(6, static_cast<int>(d.links.size()) + 1)) * row);
  const int address = list_->fontMetrics().horizontalAdvance(QStringLiteral("0:00000/00000.00000"));
  list_->setMinimumWidth(2 * address + 40);

  all_ = new QCheckBox(QStringLiteral("All Links"), this);
  all_->setObjectName(QStringLiteral("AllLinks"));

  connect(filter_, &QLineEdit::textChanged, this, &LinkChooser::Filter);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(filter_);
  outer->addWidget(list_, 1);
  outer->addWidget(all_);
  outer->addSpacing(8);
  outer->addLayout(ResultButtons(this, d.buttons, &result_));
  KeepTitleWhole(this, outer);
  filter_->setFocus();
}

// Rows are hidden, not removed, so Answer still reports a ticked link that the filter hides. Blank
// text shows all rows. Updates are off during the loop to avoid repainting row by row.
void LinkChooser::Filter(const QString& text) {
  const QString t = text.trimmed();
  list_->setUpdatesEnabled(false);
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    const bool shown = t.isEmpty() || item->text(0).contains(t, Qt::CaseInsensitive) ||
                       item->text(1).contains(t, Qt::CaseInsensitive);
    item->setHidden(!shown);
  }
  list_->setUpdatesEnabled(true);
}

// Space ticks or clears every selected link at once, as the current one goes; Down from the
// filter goes to the list.
bool LinkChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    QTreeWidgetItem* current = list_->currentItem();
    // With no current row there is no state to toggle from, and the key goes on to the list.
    if (!current) return false;
    // The new state comes from the current row and is given to all chosen rows, not flipped row by
    // row: if the current one is unticked and two other selected ones are ticked, all three end
    // ticked.
    const Qt::CheckState to =
        current->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    QList<QTreeWidgetItem*> chosen = list_->selectedItems();
    // The current row can lie outside the selection, for instance after Ctrl+click has deselected
    // it; it is toggled all the same.
    if (!chosen.contains(current)) chosen.push_back(current);
    for (QTreeWidgetItem* item : chosen) item->setCheckState(0, to);
    // The key stops here; passed on, it would let the list toggle the current row a second time
    // and undo the change.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The positions come out in ascending order, as the rows stand in the order of `d.links`. Ticks
// are collected whatever the result is, so the caller has to look at `result` before using them.
LinkDialogAnswer LinkChooser::Answer() const {
  LinkDialogAnswer a;
  a.result = result_;
  a.all = all_->isChecked();
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list_->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked)
      a.ticked.push_back(static_cast<size_t>(item->data(0, Qt::UserRole).toULongLong()));
  }
  return a;
}

TextsDialog::TextsDialog(const TextDialog& d, QWidget* parent) : QDialog(parent) {
  Frame(this, "TextDialog", d.caption);
  auto* outer = new QVBoxLayout(this);
  boxes_ = AddTextBoxes(this, outer, d.prompts);
  EndFixedDialog(this, outer, d.buttons, &result_);
  // A dialog without prompts has no boxes, and front() on an empty vector is undefined.
  if (!boxes_.empty()) boxes_.front()->setFocus();
}

TextAnswer TextsDialog::Answer() const {
  TextAnswer a;
  a.result = result_;
  a.texts = TextsOf(boxes_);
  return a;
}

FlagsDialog::FlagsDialog(const std::string& caption, const FlagRows& rows, QWidget* parent)
    : QDialog(parent) {
  Frame(this, "FlagsDialog", caption);
  static const char* const kLabels[3] = {"-$s", "-$m", "-$d"};
  static const char* const kTips[3] = {"Skip messages: purge all but this many",
                                       "Keep at most this many messages",
                                       "Keep messages at most this many days"};
  auto* grid = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    const size_t k = static_cast<size_t>(i);
    boxes_[k] = new QCheckBox(this);
    boxes_[k]->setObjectName(QStringLiteral("FlagBox%1").arg(i));
    boxes_[k]->setTristate(true);
    // 1 is ticked, 0 is clear and any other number shows as the third state. Rows maps back the
    // same way but writes the third state as 2, so a state of 5 would return as 2.
    boxes_[k]->setCheckState(rows[k].state == 1   ? Qt::Checked
                             : rows[k].state == 0 ? Qt::Unchecked
                                                  : Qt::PartiallyChecked);
    auto* label = new QLabel(QString::fromLatin1(kLabels[i]), this);
    label->setToolTip(QString::fromLatin1(kTips[i]));
    texts_[k] = new QLineEdit(Q(rows[k].text), this);
    texts_[k]->setObjectName(QStringLiteral("FlagText%1").arg(i));
    texts_[k]->setToolTip(QString::fromLatin1(kTips[i]));
    label->setBuddy(texts_[k]);
    // textEdited reports only the user's typing, not text set by code. The row becomes ticked even
    // when the typing empties the box.
    connect(texts_[k], &QLineEdit::textEdited, boxes_[k],
            [box = boxes_[k]] { box->setCheckState(Qt::Checked); });
    grid->addWidget(boxes_[k], i, 0);
    grid->addWidget(label, i, 1);
    grid->addWidget(texts_[k], i, 2);
  }
  grid->setColumnStretch(2, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  // Rows tests for Ok's number, 1; the two have to change together.
  EndFixedDialog(this, outer, {{"Ok", 1}, {"Cancel", 2}}, &result_);
  setMinimumWidth(300);
}

std::optional<FlagRows> FlagsDialog::Rows() const {
  // Anything but Ok, including the initial 2, gives no rows, so edits made before cancelling are
  // dropped.
  if (result_ != 1) return std::nullopt;
  FlagRows rows;
  for (size_t k = 0; k < 3; ++k) {
    const Qt::CheckState st = boxes_[k]->checkState();
    rows[k].state = st == Qt::Checked ? 1 : st == Qt::Unchecked ? 0 : 2;
    rows[k].text = texts_[k]->text().toStdString();
  }
  return rows;
}

}  // namespace tv
