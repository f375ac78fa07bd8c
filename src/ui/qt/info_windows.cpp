/*
 * Builds two fixed-size dialogs from the same helpers for the form, its labels and its button.
 * Each builder creates the labels first, because their measured sizes decide where the button goes
 * and how large the form becomes. The caller gets the finished dialog and shows it.
 */
#include "ui/qt/info_windows.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <vector>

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

}  // namespace

std::unique_ptr<QDialog> MakeLegendForm(QWidget* parent) {
  auto form = NewForm(parent, "Legend", QStringLiteral("Legend"));
  // Labels start at a third of this width, which leaves them four thirds of the measured text.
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
  // QRect::bottom() is the last row inside the label, hence the + 1: a label 16 high at 100 ends
  // at 115 and the button starts at 126. Being 32 high, it makes the form 126 + 64 + 20 = 210
  // high.
  ok->move((width - ok->width()) / 2, last->geometry().bottom() + 1 + 10);
  form->setFixedSize(width, ok->y() + 2 * ok->height() + 20);
  return form;
}

std::unique_ptr<QDialog> MakeAboutForm(QWidget* parent, const QString& version,
                                       const QString& readmePath,
                                       std::function<void()> openReadme) {
  auto form = NewForm(parent, "About", QStringLiteral("About"));
  std::vector<QLabel*> labels = {
      NewLabel(form.get(), "AboutName", QStringLiteral("Tallivar"), QColor(), 4),
      NewLabel(form.get(), "AboutVersion", QStringLiteral("version ") + version, QColor(), 2),
      NewLabel(form.get(), "AboutSignature",
               QStringLiteral("Echomail configuration editor for FidoNet nodes"), QColor()),
  };
  if (!readmePath.isEmpty()) {
    // Lab4Click: the line is a link, so it is reached by the keyboard as well.
    QLabel* readme = NewLabel(form.get(), "Lab4", QString(), QColor(0, 0, 255));
    // The link needs its own colour in the markup, since the label's text colour does not reach
    // links. The path is escaped so that a & or < in it shows as typed.
    readme->setText(QStringLiteral("<a href=\"readme\" style=\"color:#0000ff\">README: %1</a>")
                        .arg(readmePath.toHtmlEscaped()));
    readme->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    readme->setCursor(Qt::PointingHandCursor);
    // The label was first sized for an empty text, so it is measured again before the width is
    // worked out.
    readme->adjustSize();
    QObject::connect(readme, &QLabel::linkActivated, form.get(),
                     [open = std::move(openReadme)](const QString&) {
                       if (open) open();
                     });
    labels.push_back(readme);
  }
  int width = 320;
  // The widest label gets 20 pixels on either side once it passes 280: one of 300 makes the form
  // 340 wide.
  for (QLabel* l : labels) width = std::max(width, l->width() + 40);
  int top = 10;
  for (QLabel* l : labels) {
    l->move((width - l->width()) / 2, top);
    top += l->height() + 10;
  }
  QPushButton* ok = NewOkButton(form.get(), 2 * labels.back()->height());
  ok->move((width - ok->width()) / 2, top);
  form->setFixedSize(width, ok->y() + 2 * ok->height() + 20);
  return form;
}

}  // namespace tv
