/*
 * Builds the frame that the backup and restore windows share. A banner sits on top, then the check
 * boxes that the subclass adds through `addCheck` in the order of its calls, then the progress
 * bar, with the two buttons at the bottom. Nothing here acts on `OK`; the subclass connects
 * `okButton()` itself.
 */
#include "frame/windows/ArchiveWindow.h"

#include "store/AppContext.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ArchiveWindow::ArchiveWindow(AppContext& ctx, const QString& objectName, const QString& title,
                             const QString& bannerName, const QString& bannerText,
                             const QString& progressName, const QString& okCaption, QWidget* parent)
    : QDialog(parent), m_ctx(ctx) {
    setObjectName(objectName);
    setWindowTitle(title);
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* banner = new QLabel(bannerText, this);
    banner->setObjectName(bannerName);
    banner->setAlignment(Qt::AlignCenter);
    banner->setAutoFillBackground(true);
    QPalette p = banner->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    p.setColor(QPalette::WindowText, Qt::black);
    banner->setPalette(p);
    QFont f = banner->font();
    f.setBold(true);
    banner->setFont(f);
    banner->setMargin(8);
    banner->setWordWrap(true);

    m_checks = new QVBoxLayout;
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(progressName);
    // The window does not change its size when the bar comes and goes.
    QSizePolicy keep = m_bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_bar->setSizePolicy(keep);
    m_barProgress.setBar(m_bar);
    m_barProgress.reset();

    m_ok = new QPushButton(okCaption, this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Fermer"), this);
    close->setObjectName(QStringLiteral("Annuler"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(banner);
    // This layout is still empty here; addCheck fills it later, so the boxes sit between the
    // banner and the bar.
    column->addLayout(m_checks);
    column->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    column->addLayout(buttons);
    // The minimum width is 6000 twips, converted for this window's screen.
    setMinimumWidth(Twips::toPixelsX(6000, this));
}

// The box is parented to the window, which deletes it. The pointer is returned so that the
// subclass can read the box later.
QCheckBox* ArchiveWindow::addCheck(const QString& objectName, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(objectName);
    box->setChecked(checked);
    m_checks->addWidget(box);
    return box;
}
