#include "frame/windows/FrmRestauration.h"

#include "frame/Restore.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Rights.h"
#include "ui/BarProgress.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the user is told when an archive was not restored.
void tell(AppContext& ctx, const Restore::Result& r) {
    if (r.refusal == Backup::Refusal::MissingRight) requireRight(ctx, Right::ManageUsers);
    else if (r.message()) ctx.AfficherMessage(r.message());
}

} // namespace

FrmRestauration::FrmRestauration(AppContext& ctx, std::function<void(bool)> reopen, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_reopen(std::move(reopen)) {
    setObjectName(QStringLiteral("FrmRestauration"));
    setWindowTitle(QStringLiteral("Restauration"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* label = new QLabel(QStringLiteral("RESTAURATION"), this);
    label->setObjectName(QStringLiteral("Etiquette"));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setMargin(8);

    m_otherUser = new QCheckBox(QStringLiteral("Restauration à partir d'une sauvegarde d'un autre utilisateur"), this);
    m_otherUser->setObjectName(QStringLiteral("Check1"));
    m_otherUser->setChecked(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PB1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    auto* ok = new QPushButton(QStringLiteral("&Restaurer"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Fermer"), this);
    close->setObjectName(QStringLiteral("Annuler"));
    connect(ok, &QPushButton::clicked, this, &FrmRestauration::restore);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(m_otherUser);
    column->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    column->addLayout(buttons);
    setMinimumWidth(Twips::toPixelsX(6000, this));
}

void FrmRestauration::restore() {
    const QString archive =
        m_ctx.dialogs.openFile(QStringLiteral("Restaurer le fichier de sauvegarde"), m_ctx.outputFolder,
                               QStringLiteral("Sauvegarde commune (Ovilia.OVL*.zip);;Fichier au format zip (*.zip)"));
    bool restored = false;
    if (!archive.isEmpty()) {
        BarProgress progress;
        progress.setBar(m_progress);
        const Restore::Result r = Restore::restore(m_ctx, Backup::Kind::Common, archive, &progress);
        restored = r.done();
        if (restored)
            m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.TexteCatalogue(19), m_ctx.TexteCatalogue(20));
        else
            tell(m_ctx, r);
    }
    if (m_reopen) m_reopen(restored);
    if (m_otherUser->isChecked()) {
        accept();
        return;
    }
    restorePersonal();
    accept();
}

void FrmRestauration::restorePersonal() {
    if (!m_ctx.user.loggedIn()) return; // the login after the common restore was not made
    const QString number = Basic::format000(m_ctx.user.number);
    const QString archive = m_ctx.dialogs.openFile(
        QStringLiteral("Restaurer la sauvegarde du REPERTOIRE PERSONNEL"), m_ctx.outputFolder,
        QStringLiteral("Sauvegarde personnelle (Ovilia ") + number +
            QStringLiteral("*.zip);;Fichier au format zip (*.zip)"));
    if (!archive.isEmpty()) {
        BarProgress progress;
        progress.setBar(m_progress);
        const Restore::Result r = Restore::restore(m_ctx, Backup::Kind::Personal, archive, &progress);
        if (r.done())
            m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.TexteCatalogue(19),
                                  m_ctx.TexteCatalogue(21, m_ctx.user.name));
        else
            tell(m_ctx, r);
    }
    if (m_reopen) m_reopen(false);
}
