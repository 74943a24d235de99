#include "frame/windows/FrmRestauration.h"

#include "frame/Restore.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Rights.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// What the user is told when an archive was not restored.
void tell(AppContext& ctx, const Restore::Result& r) {
    if (r.refusal == Backup::Refusal::MissingRight)
        requireRight(ctx, Right::ManageUsers);
    else if (r.message())
        ctx.AfficherMessage(r.message());
}

} // namespace

FrmRestauration::FrmRestauration(AppContext& ctx, std::function<void(bool)> reopen, QWidget* parent)
    : ArchiveWindow(ctx, QStringLiteral("FrmRestauration"), QStringLiteral("Restauration"),
                    QStringLiteral("Etiquette"), QStringLiteral("RESTAURATION"), QStringLiteral("PB1"),
                    QStringLiteral("&Restaurer"), parent),
      m_reopen(std::move(reopen)) {
    m_otherUser =
        addCheck(QStringLiteral("Check1"),
                 QStringLiteral("Restauration à partir d'une sauvegarde d'un autre utilisateur"), true);
    connect(okButton(), &QPushButton::clicked, this, &FrmRestauration::restore);
}

void FrmRestauration::restore() {
    const QString archive = m_ctx.dialogs.openFile(
        QStringLiteral("Restaurer le fichier de sauvegarde"), m_ctx.outputFolder,
        QStringLiteral("Sauvegarde commune (Ovilia.OVL*.zip);;Fichier au format zip (*.zip)"));
    bool restored = false;
    if (!archive.isEmpty()) {
        const Restore::Result r = Restore::restore(m_ctx, Backup::Kind::Common, archive, &progress());
        restored = r.done();
        if (restored)
            m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.TexteCatalogue(19),
                                  m_ctx.TexteCatalogue(20));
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
        const Restore::Result r = Restore::restore(m_ctx, Backup::Kind::Personal, archive, &progress());
        if (r.done())
            m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.TexteCatalogue(19),
                                  m_ctx.TexteCatalogue(21, m_ctx.user.name));
        else
            tell(m_ctx, r);
    }
    if (m_reopen) m_reopen(false);
}
