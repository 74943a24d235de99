/*
 * Shows the message boxes, yes/no questions and file pickers as Qt widgets over the window set as
 * parent. A message whose box would be taller than three quarters of the available screen goes to
 * a scrolling dialog instead. Questions build their own French buttons and map the clicked button
 * back to an answer, with Escape falling to Annuler when it is offered, else to Non.
 */
#include "common/windows/QtDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QMessageBox::Icon boxIcon(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::Information: break;
    }
    return QMessageBox::Information;
}
} // namespace

namespace {

// The part of the screen a box may take.
QRect roomFor(const QWidget* parent) {
    // Without a parent the primary screen is used; with no screen at all a fixed 1024 by 768 area
    // is assumed.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A text too long for a box that fits the screen (the day's birthdays of a large parish): the
// same icon, title and OK button, the text scrolling inside.
void showScrolling(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent,
                   const QRect& room) {
    QDialog box(parent);
    box.setWindowTitle(title);
    auto* picture = new QLabel(&box);
    // The icon is scaled to the style's message-box icon size, so it matches the one a QMessageBox
    // would show.
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    picture->setPixmap(QMessageBox::standardIcon(icon).scaled(side, side, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignTop);
    auto* label = new QLabel(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), &box);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("scrolledText"));
    scroll->setWidget(label);
    // Resizable so the label spans the scroll area's width; with the horizontal bar off, only
    // vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(scroll, 1);
    auto* column = new QVBoxLayout(&box);
    column->addLayout(row, 1);
    column->addWidget(buttons);
    // Width is the text's own width plus the icon and 80 pixels, capped at three quarters of the
    // screen: a 500-pixel text with a 32-pixel icon on a 1920-wide screen gives 612. Height is two
    // thirds of the screen, since this dialog is only used for text taller than three quarters.
    const int width = std::min(label->sizeHint().width() + side + 80, room.width() * 3 / 4);
    box.resize(width, room.height() * 2 / 3);
    box.exec();
}

} // namespace

void QtDialogs::message(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, m_parent);
    const QRect room = roomFor(m_parent);
    // The box's size hint decides; above three quarters of the room's height the scrolling dialog
    // is shown instead and this box is never executed.
    if (box.sizeHint().height() > room.height() * 3 / 4) {
        showScrolling(boxIcon(icon), title, text, m_parent, room);
        return;
    }
    box.exec();
}

Dialogs::Answer QtDialogs::question(Icon icon, const QString& title, const QString& text, bool defaultNo,
                                    bool withCancel) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    QPushButton* cancel = withCancel ? box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(defaultNo ? no : yes);
    // Escape and closing the window count as Annuler when offered, else as Non.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes) return Dialogs::Answer::Yes;
    if (box.clickedButton() == no) return Dialogs::Answer::No;
    // Any way out other than Oui or Non gives Cancel when it was offered, else No.
    return withCancel ? Dialogs::Answer::Cancel : Dialogs::Answer::No;
}

SeriesQuestions::Answer QtDialogs::questionInSeries(Icon icon, const QString& title, const QString& text) {
    using Answer = SeriesQuestions::Answer;
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::NoButton, m_parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    // Both Oui buttons share YesRole; only the clicked pointer tells them apart.
    QPushButton* all = box.addButton(QStringLiteral("Oui pour &tous"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == all) return Answer::YesToAll;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Cancel;
}

QString QtDialogs::openFile(const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

QString QtDialogs::saveFile(const QString& title, const QString& proposedPath, const QString& filter) {
    return QFileDialog::getSaveFileName(m_parent, title, proposedPath, filter);
}

QString QtDialogs::chooseFolder(const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(m_parent, title, folder);
}
