/*
 * Runs the restore window's OK button. A user holding ManageUsers first restores the common
 * archive, and then, unless Check1 is ticked, restores the personal archive; any other user
 * restores only the personal archive. Each archive is picked in the open-file dialog, put in place
 * by Restore::restore with the window's progress bar, and reported either by a message or by tell.
 * The reopen callback runs after each attempt, and gets true only when a common archive was put in
 * place. m_restoredAny records whether any archive succeeded, so the caller can read it after
 * exec.
 */
#include "frame/windows/FrmRestauration.h"

#include "frame/Restore.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/FileChoice.h"
#include "store/Rights.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// What the user is told when an archive was not restored.
void tell(AppContext& ctx, const Restore::Result& r) {
    // MissingRight goes through requireRight with its own message number, and Crowded shows a
    // catalogue message. Every other refusal shows the result's own failure text in an error box.
    if (r.refusal == Backup::Refusal::MissingRight)
        requireRight(ctx, Right::ManageUsers, 345);
    else if (r.refusal == Backup::Refusal::Crowded)
        ctx.AfficherMessage(133);
    else
        ctx.dialogs.message(Dialogs::Icon::Error, QStringLiteral("Restauration"), r.failureText());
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
    // Without right 1 only the user's own personal archive can be restored.
    if (!ctx.user.has(Right::ManageUsers)) {
        // restore() skips the common archive for this user whatever the box says, so the box is
        // unticked and disabled to match.
        m_otherUser->setChecked(false);
        m_otherUser->setEnabled(false);
        m_otherUser->setToolTip(QStringLiteral("Vous pouvez restaurer votre répertoire personnel ; les données "
                                               "communes sont restaurées par « %1 ».")
                                    .arg(ctx.settings.NomDuMaitre.trimmed()));
    }
    connect(okButton(), &QPushButton::clicked, this, &FrmRestauration::restore);
}

// The personal step comes second because a common restore can end in a new login through reopen;
// restorePersonal then reads whoever is logged in at that point.
void FrmRestauration::restore() {
    if (m_ctx.user.has(Right::ManageUsers)) {
        restoreCommon();
        // A ticked box means the common archive came from another user, so no personal archive
        // follows it.
        if (m_otherUser->isChecked()) {
            accept();
            return;
        }
    }
    restorePersonal();
    accept();
}

void FrmRestauration::restoreCommon() {
    const QString archive = FileChoice::openFile(
        m_ctx, FileChoice::Kind::Restore, QStringLiteral("Restaurer le fichier de sauvegarde"), m_ctx.outputFolder,
        QStringLiteral("Sauvegarde commune (Ovilia.OVL*.zip);;Fichier au format zip (*.zip)"));
    // A cancelled dialog leaves restored false, and reopen still runs, with false.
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
    // Combined with OR so that this step can only add a success, never clear one.
    m_restoredAny = m_restoredAny || restored;
    // Given true, the callback re-initialises the data and asks for a login, since nobody is
    // logged in after a common restore.
    if (m_reopen) m_reopen(restored);
}

void FrmRestauration::restorePersonal() {
    // If no login was completed after the common restore, there is no personal archive to pick,
    // and restore() still closes the window.
    if (!m_ctx.user.loggedIn()) return; // the login after the common restore was not made
    // The user's number, formatted by format000, goes into the dialog filter so that this user's
    // personal archives are offered first.
    const QString number = Basic::format000(m_ctx.user.number);
    const QString archive = FileChoice::openFile(
        m_ctx, FileChoice::Kind::Restore, QStringLiteral("Restaurer la sauvegarde du REPERTOIRE PERSONNEL"),
        m_ctx.outputFolder,
        QStringLiteral("Sauvegarde personnelle (Ovilia ") + number +
            QStringLiteral("*.zip);;Fichier au format zip (*.zip)"));
    if (!archive.isEmpty()) {
        const Restore::Result r = Restore::restore(m_ctx, Backup::Kind::Personal, archive, &progress());
        if (r.done()) {
            m_restoredAny = true;
            m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.TexteCatalogue(19),
                                  m_ctx.TexteCatalogue(21, m_ctx.user.name));
        } else {
            tell(m_ctx, r);
        }
    }
    // Always false here: a personal restore never calls for a new login, but the data is
    // initialised again after a cancel or a failure too.
    if (m_reopen) m_reopen(false);
}
