/*
 * Writes two zip archives in turn, first the common one and then the personal one of the logged-in
 * user, each at a path chosen in a save dialog prefilled with the output folder and
 * Backup::defaultName. The banner shows the church name from record 1 of the church slot, followed
 * by the user's name. The photos box is passed on to Backup::write. The mail box can be ticked
 * only when a mailer is set and the user is number 1; after the common archive has been written, a
 * ticked box hands its path to the mailer.
 */
#include "frame/windows/FrmSauvegarde.h"

#include "frame/Backup.h"
#include "store/AppContext.h"
#include "store/FileChoice.h"
#include "store/ChurchRecord.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

namespace {

QString bannerText(AppContext& ctx) {
    QString church;
    {
        // The slot is held open only for this inner block, so it is released before the banner
        // string is built.
        OpenedSlot slot(ctx.files, Slot::Church);
        church = ctx.files.read<ChurchRecord>(Slot::Church, 1).Nom.trimmed();
    }
    return QStringLiteral("SAUVEGARDE\n") + church + QStringLiteral(" - ") + ctx.user.name;
}

} // namespace

FrmSauvegarde::FrmSauvegarde(AppContext& ctx, QWidget* parent)
    : ArchiveWindow(ctx, QStringLiteral("FrmSauvegarde"), QStringLiteral("Sauvegarde"),
                    QStringLiteral("Label_Info"), bannerText(ctx), QStringLiteral("ProgressBar1"),
                    QStringLiteral("&Sauvegarder"), parent) {
    m_photos = addCheck(QStringLiteral("CheckAvecPhotos"), QStringLiteral("Sauvegarder les photos"), true);
    m_mail = addCheck(QStringLiteral("Check_envoi"),
                      QStringLiteral("Envoyer la sauvegarde par e-mail aux autres utilisateurs"), false);
    // An empty mailer leaves the mail box unticked and disabled until the owner supplies a real
    // one.
    setMailer({});
    connect(okButton(), &QPushButton::clicked, this, &FrmSauvegarde::save);
}

void FrmSauvegarde::setMailer(std::function<void(const QString&)> mailer) {
    m_mailer = std::move(mailer);
    // Offered to the master, never ticked beforehand: the archive holds every user's password.
    const bool offered = m_mailer && m_ctx.user.number == 1;
    // Unticked again on every call, including when one mailer replaces another.
    m_mail->setChecked(false);
    m_mail->setEnabled(offered);
}

bool FrmSauvegarde::saveArchive(bool common, QString* archive) {
    const Backup::Kind kind = common ? Backup::Kind::Common : Backup::Kind::Personal;
    const QString title = common ? QStringLiteral("Enregistrer la sauvegarde sous...")
                                 : QStringLiteral("Répertoire PERSONNEL : Enregistrer sous...");
    QString path = FileChoice::saveFile(
        m_ctx, FileChoice::Kind::Backup, title,
        m_ctx.outputFolder + Backup::defaultName(m_ctx, kind, m_ctx.clock.now()),
        QStringLiteral("Fichier au format zip (*.zip)"));
    if (path.isEmpty()) return false;
    // A name typed without an extension gets one added: "Sauvegarde" becomes "Sauvegarde.zip". A
    // name that already has any suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zip");

    QString error;
    if (!Backup::write(m_ctx, kind, path, m_photos->isChecked(), &error, &progress())) {
        // Only the catalogue message reaches the user here, and the archive path is left
        // untouched.
        m_ctx.AfficherMessage(169);
        return false;
    }
    *archive = path;
    return true;
}

void FrmSauvegarde::save() {
    QString archive;
    if (saveArchive(true, &archive)) {
        m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.programTitle, m_ctx.TexteCatalogue(16));
        // Only the common archive can be mailed; the personal archive never reaches the mailer.
        if (m_mail->isChecked() && m_mailer) m_mailer(archive);
    }
    // The personal archive comes in every case.
    if (saveArchive(false, &archive)) {
        m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.TexteCatalogue(16),
                              m_ctx.TexteCatalogue(23, m_ctx.user.name));
    }
    accept();
}
