#include "ui/qt/info_windows.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <vector>

#include "build_info.h"
#include "core/settings.h"
#include "ui/qt/dialog_sizes.h"

namespace tv {
namespace {

// A run-time form: a fixed-size dialog whose controls are placed by coordinates.
std::unique_ptr<QDialog> NewForm(QWidget* parent, const char* name, const QString& caption) {
  // The caller owns the form even though it has a parent; deleting it also takes it off the
  // parent's list of children.
  auto form = std::make_unique<QDialog>(parent);
  form->setObjectName(QString::fromUtf8(name));
  form->setWindowTitle(caption);
  form->setWindowFlags(form->windowFlags() & ~Qt::WindowContextHelpButtonHint);
  return form;
}

QLabel* NewLabel(QDialog* form, const char* name, const QString& text, const QColor& colour,
                 int pointsLarger = 0) {
  auto* l = new QLabel(text, form);
  l->setObjectName(QString::fromUtf8(name));
  if (pointsLarger) {
    QFont f = l->font();
    f.setPointSize(f.pointSize() + pointsLarger);
    l->setFont(f);
  }
  // An invalid colour, as QColor() gives, keeps the palette's own text colour.
  if (colour.isValid()) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
  }
  // No layout manages these labels, so each must take its text's size here, after the font is set,
  // before callers read its width or height.
  l->adjustSize();
  return l;
}

// The "Ok" button: closes with the OK result; `height` as the form asks for it.
QPushButton* NewOkButton(QDialog* form, int height) {
  auto* b = new QPushButton(QStringLiteral("Ok"), form);
  b->setObjectName(QStringLiteral("OkButton"));
  b->setDefault(true);
  QObject::connect(b, &QPushButton::clicked, form, &QDialog::accept);
  b->adjustSize();
  b->resize(b->width(), height);
  return b;
}

// The form's height: its button and a margin under it. (The title bar is the window manager's,
// outside the form; a height that counted it would leave an empty band under the button.)
int FormHeightUnder(const QPushButton* ok) { return ok->geometry().bottom() + 1 + 10; }

}  // namespace

std::unique_ptr<QDialog> MakeLegendForm(QWidget* parent) {
  auto form = NewForm(parent, "Legend", QStringLiteral("Legend"));
  const int width =
      2 * QFontMetrics(form->font()).horizontalAdvance(QStringLiteral("Passthru EchoArea"));
  struct Line {
    const char* name;
    const char* text;
    QColor colour;
    int top;
  };
  // The colours of the grid marks.
  const Line lines[] = {
      {"LegendNormal", "Normal Echoarea", QColor(0, 0, 255), 10},
      {"LegendPassthru", "Passthru Echoarea", QColor(128, 128, 128), 40},
      {"LegendReadOnly", "ReadOnly link", QColor(128, 0, 0), 70},
      {"LegendPassive", "Passive link", QColor(0, 128, 0), 100},
  };
  QLabel* last = nullptr;
  for (const Line& l : lines) {
    last = NewLabel(form.get(), l.name, QString::fromUtf8(l.text), l.colour);
    last->move(width / 3, l.top);
  }
  QPushButton* ok = NewOkButton(form.get(), 2 * last->height());
  ok->move((width - ok->width()) / 2, last->geometry().bottom() + 1 + 10);
  form->setFixedSize(std::max(width, TitleFitWidth(form.get(), form->windowTitle())),
                     FormHeightUnder(ok));
  return form;
}

AboutLines ProgramAboutLines(const QString& readme) {
  // kVersionText is "Tallivar version 0.30_5 alpha": the log and the settings say it whole.
  const QString text = QString::fromUtf8(kVersionText);
  const QString word = QStringLiteral("version ");
  const qsizetype at = text.indexOf(word);
  return {at < 0 ? text : text.mid(at + word.size()), QStringLiteral(TALLIVAR_HOMEPAGE),
          QStringLiteral(TALLIVAR_CONTACT), readme};
}

std::unique_ptr<QDialog> MakeAboutForm(QWidget* parent, const AboutLines& lines,
                                       std::function<void(const QString& url)> open) {
  auto form = NewForm(parent, "About", QStringLiteral("About"));
  std::vector<QLabel*> labels = {
      NewLabel(form.get(), "AboutName", QStringLiteral("Tallivar"), QColor(), 4),
      NewLabel(form.get(), "AboutVersion", QStringLiteral("version ") + lines.version, QColor(), 2),
      NewLabel(form.get(), "AboutSignature",
               QStringLiteral("Echomail configuration editor for FidoNet nodes"), QColor()),
  };
  // Lab4Click: each blue line is a link, so that it is reached by the keyboard as well.
  auto link = [&](const char* name, const QString& text, const QString& url) {
    QLabel* l = NewLabel(form.get(), name, QString(), QColor(0, 0, 255));
    l->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
                   .arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setCursor(Qt::PointingHandCursor);
    l->adjustSize();
    QObject::connect(l, &QLabel::linkActivated, form.get(), [open](const QString& target) {
      if (open) open(target);
    });
    labels.push_back(l);
  };
  if (!lines.web.isEmpty()) link("AboutWeb", lines.web, lines.web);
  if (!lines.mail.isEmpty()) link("AboutMail", lines.mail, QStringLiteral("mailto:") + lines.mail);
  if (!lines.readme.isEmpty())
    link("AboutReadme", QStringLiteral("README: ") + lines.readme,
         QUrl::fromLocalFile(lines.readme).toString());
  int width = 320;
  for (QLabel* l : labels) width = std::max(width, l->width() + 40);
  width = std::max(width, TitleFitWidth(form.get(), form->windowTitle()));
  int top = 10;
  for (QLabel* l : labels) {
    l->move((width - l->width()) / 2, top);
    top += l->height() + 10;
  }
  QPushButton* ok = NewOkButton(form.get(), 2 * labels.back()->height());
  ok->move((width - ok->width()) / 2, top);
  form->setFixedSize(width, FormHeightUnder(ok));
  return form;
}

}  // namespace tv
