#include "ui/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <cmath>

#include "sys/launch.h"
#include "ui/qt/bulk_dialogs.h"
#include "ui/qt/dialog_sizes.h"
#include "ui/qt/group_dialog.h"
#include "ui/qt/options_dialog.h"
#include "ui/qt/work_windows.h"

namespace tv {
namespace {

// fromStdString() reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The program's texts are plain: a description such as "<b>news</b>" is shown as it is typed,
// and the line breaks stay line breaks (Qt would take a text that looks like HTML as HTML).
void ShowPlain(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  KeepTitleWhole(box);
  box.exec();
}

}  // namespace

// Holds the metrics of the window font, the grid font and its bold form, each in whole pixels and
// in fractions, so that they are set up once and not for each text.
struct QtPlatform::Metrics {
  Metrics(const QFont& windowFont, const QFont& gridFont)
      : window(windowFont),
        grid(gridFont),
        gridBold(Bold(gridFont)),
        windowF(windowFont),
        gridF(gridFont),
        gridBoldF(Bold(gridFont)) {}
  // The font is taken by value, so making it bold leaves the caller's font as it was.
  static QFont Bold(QFont f) {
    f.setBold(true);
    return f;
  }
  QFontMetrics window;
  QFontMetrics grid;
  QFontMetrics gridBold;
  QFontMetricsF windowF;  // the same fonts, for advances in fractions of a pixel
  QFontMetricsF gridF;
  QFontMetricsF gridBoldF;
};

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() { EndProgress(); }

void QtPlatform::SetFonts(const QFont& window, const QFont& grid) {
  metrics_ = std::make_unique<Metrics>(window, grid);
}

QString QtPlatform::MessageText(const std::string& text) {
  QString t = Q(text);
  // The pair must be replaced before the lone CR: "a\r\nb" becomes "a\nb", whereas the other order
  // would give "a\n\nb", with a blank line at the break.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

// Takes the parts in twos, a name and its patterns: "Text files (*.txt)|*.txt|All files (*.*)|*.*"
// gives "Text files (*.txt)" and "All files (*)". A last name without patterns is dropped, and an
// empty filter gives an empty list.
QStringList QtPlatform::NameFilters(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      // As a wildcard, "*.*" would pass only names that contain a dot.
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    // Qt takes the patterns from the parentheses of the name; the name keeps its own text.
    const QString list = patterns.join(QLatin1Char(' '));
    // Cuts off the name's own parenthesis first, or the result would carry two pattern lists.
    if (name.contains(QLatin1Char('('))) name = name.left(name.indexOf(QLatin1Char('('))).trimmed();
    out << QStringLiteral("%1 (%2)").arg(name, list);
  }
  return out;
}

void QtPlatform::ShowMessage(const std::string& text) {
  ShowPlain(parent_, QMessageBox::Information, title_, MessageText(text));
}

void QtPlatform::ShowError(const std::string& text) {
  ShowPlain(parent_, QMessageBox::Critical, title_, MessageText(text));
}

void QtPlatform::ShowWarning(const std::string& text) {
  ShowPlain(parent_, QMessageBox::Warning, title_, MessageText(text));
}

Answer QtPlatform::Confirm(const std::string& text, bool withCancel) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), MessageText(text), buttons,
                  parent_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  KeepTitleWhole(box);
  const int r = box.exec();
  if (r == QMessageBox::Yes) return Answer::Yes;
  if (r == QMessageBox::No) return Answer::No;
  return withCancel ? Answer::Cancel : Answer::No;
}

ChangedAnswer QtPlatform::AskFileChanged(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, title_, MessageText(text), QMessageBox::NoButton, parent_);
  QPushButton* overwrite =
      box.addButton(QStringLiteral("&Overwrite"), QMessageBox::DestructiveRole);
  QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::ResetRole);
  QPushButton* merge = box.addButton(QStringLiteral("&Merge"), QMessageBox::ApplyRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  KeepTitleWhole(box);
  box.exec();
  if (box.clickedButton() == overwrite) return ChangedAnswer::Overwrite;
  if (box.clickedButton() == reload) return ChangedAnswer::Reload;
  if (box.clickedButton() == merge) return ChangedAnswer::Merge;
  return ChangedAnswer::Cancel;
}

std::optional<std::string> QtPlatform::InputBox(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& initial, bool masked) {
  QInputDialog d(parent_);
  d.setObjectName(QStringLiteral("InputBox"));
  d.setInputMode(QInputDialog::TextInput);
  d.setWindowTitle(Q(caption));
  d.setLabelText(Q(prompt));
  d.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
  d.setTextValue(Q(initial));
  // The dialog's layout sets its minimum size, so the title's width goes to the prompt (the
  // layout exists once the dialog has been asked for its size).
  d.sizeHint();
  if (auto* label = d.findChild<QLabel*>()) {
    const QMargins m = d.layout() ? d.layout()->contentsMargins() : QMargins();
    label->setMinimumWidth(TitleFitWidth(&d, d.windowTitle()) - m.left() - m.right());
  }
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return d.textValue().toStdString();
}

std::optional<std::string> QtPlatform::SaveFileDialog(const std::string& title,
                                                      const std::string& defaultExt,
                                                      const std::string& filter) {
  QFileDialog d(parent_, Q(title));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  // With "cfg", a typed "areas" comes back as "areas.cfg"; a name that has a suffix keeps it.
  d.setDefaultSuffix(Q(defaultExt));
  d.setNameFilters(NameFilters(filter));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first().toStdString();
}

std::optional<std::string> QtPlatform::OpenFileDialog(const std::string& title,
                                                      const std::string& filter) {
  QFileDialog d(parent_, Q(title));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  // Accepts one file that exists, where the save dialog also takes a new name.
  d.setFileMode(QFileDialog::ExistingFile);
  d.setNameFilters(NameFilters(filter));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first().toStdString();
}

GroupAnswer QtPlatform::ChooseGroups(const GroupDialog& dialog) {
  GroupChooser d(dialog, parent_);
  d.exec();
  return d.Answer();
}

LinkDialogAnswer QtPlatform::ChooseLinks(const LinkDialog& dialog) {
  LinkChooser d(dialog, parent_);
  d.exec();
  return d.Answer();
}

TextAnswer QtPlatform::AskTexts(const TextDialog& dialog) {
  TextsDialog d(dialog, parent_);
  d.exec();
  return d.Answer();
}

std::optional<FlagRows> QtPlatform::EditFlags(const std::string& caption, const FlagRows& rows) {
  FlagsDialog d(caption, rows, parent_);
  d.exec();
  return d.Rows();
}

void QtPlatform::ShowStatus(const std::string& text) {
  auto* window = qobject_cast<QMainWindow*>(parent_.data());
  if (!window) return;
  QStatusBar* bar = window->statusBar();
  auto* note = bar->findChild<QLabel*>(QStringLiteral("StatusNote"));
  if (!note) {
    note = new QLabel(bar);
    note->setObjectName(QStringLiteral("StatusNote"));
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addPermanentWidget(note, 1);
  }
  note->setText(Q(text));
  note->setToolTip(Q(text));
}

void QtPlatform::ShowLongMessage(const std::string& text) {
  const QString t = MessageText(text);
  if (MessageFitsOnScreen(t, parent_)) {
    ShowPlain(parent_, QMessageBox::Information, title_, t);
    return;
  }
  LongMessageBox box(title_, t, parent_);
  box.exec();
}

void QtPlatform::ShowProgress(const std::string& caption, const std::string& text) {
  if (!progress_) progress_ = new ProgressWindow(Q(caption), parent_);
  progress_->Say(Q(text));
}

void QtPlatform::EndProgress() {
  // A window without a parent is this platform's to delete; one over the main window goes
  // with it otherwise.
  delete progress_.data();
}

void QtPlatform::SetClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(Q(text));
}

int QtPlatform::Launch(const std::string& commandLine) { return LaunchCommandLine(commandLine); }

bool QtPlatform::OpenUrl(const std::string& url) { return QDesktopServices::openUrl(QUrl(Q(url))); }

std::optional<Settings> QtPlatform::OptionsDialog(const Settings& shown,
                                                  const std::string& settingsPath) {
  TForm5 dialog(shown, Q(settingsPath), parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Values();
}

int QtPlatform::TextWidth(std::string_view text, FontKind font) {
  // Runs only if no fonts have been set; both grid and window then measure with the application's
  // font.
  if (!metrics_) SetFonts(QApplication::font(), QApplication::font());
  const QFontMetrics& m = font == FontKind::Window ? metrics_->window
                          : font == FontKind::Grid ? metrics_->grid
                                                   : metrics_->gridBold;
  // The length is passed along because a string_view need not end in a null character.
  return m.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The result is in sixteenths of a pixel: an advance of 7.3 gives 116.8, rounded to 117. Sums stay
// close this way: ten such characters make 1170 / 16, about 73.1 pixels, where whole pixels would
// make 70. Empty text, like a run of several units, goes to the base class.
int QtPlatform::CharAdvance16(std::string_view character, FontKind font) {
  if (!metrics_) SetFonts(QApplication::font(), QApplication::font());
  const QString c = QString::fromUtf8(character.data(), static_cast<qsizetype>(character.size()));
  // One code point (two UTF-16 units beyond the basic plane): otherwise a laid-out run.
  if (c.size() != 1) return Platform::CharAdvance16(character, font);
  const QFontMetricsF& m = font == FontKind::Window ? metrics_->windowF
                           : font == FontKind::Grid ? metrics_->gridF
                                                    : metrics_->gridBoldF;
  return static_cast<int>(std::lround(16 * m.horizontalAdvance(c.front())));
}

}  // namespace tv
