#include "frame/windows/FrmSauvegarde.h"

#include "frame/Backup.h"
#include "store/AppContext.h"
#include "store/ChurchRecord.h"
#include "ui/BarProgress.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kZipFilter = QStringLiteral("Fichier au format zip (*.zip)");

QLabel* bannerLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setMargin(8);
    return label;
}

} // namespace

FrmSauvegarde::FrmSauvegarde(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FrmSauvegarde"));
    setWindowTitle(QStringLiteral("Sauvegarde"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    m_info = bannerLabel(QStringLiteral("Label_Info"), this);
    QString church;
    {
        OpenedSlot slot(ctx.files, Slot::Church);
        church = ctx.files.read<ChurchRecord>(Slot::Church, 1).Nom.trimmed();
    }
    m_info->setText(QStringLiteral("SAUVEGARDE\n") + church + QStringLiteral(" - ") + ctx.user.name);

    m_photos = new QCheckBox(QStringLiteral("Sauvegarder les photos"), this);
    m_photos->setObjectName(QStringLiteral("CheckAvecPhotos"));
    m_photos->setChecked(true);
    m_mail = new QCheckBox(QStringLiteral("Envoyer la sauvegarde par e-mail aux autres utilisateurs"), this);
    m_mail->setObjectName(QStringLiteral("Check_envoi"));
    setMailer({});
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    auto* ok = new QPushButton(QStringLiteral("&Sauvegarder"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Fermer"), this);
    close->setObjectName(QStringLiteral("Annuler"));
    connect(ok, &QPushButton::clicked, this, &FrmSauvegarde::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_info);
    column->addWidget(m_photos);
    column->addWidget(m_mail);
    column->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    column->addLayout(buttons);
    setMinimumWidth(Twips::toPixelsX(6000, this));
}

void FrmSauvegarde::setMailer(std::function<void(const QString&)> mailer) {
    m_mailer = std::move(mailer);
    const bool offered = m_mailer && m_ctx.user.number == 1;
    m_mail->setChecked(offered);
    m_mail->setEnabled(offered);
}

bool FrmSauvegarde::saveArchive(bool common, QString* archive) {
    const Backup::Kind kind = common ? Backup::Kind::Common : Backup::Kind::Personal;
    const QString title = common ? QStringLiteral("Enregistrer la sauvegarde sous...")
                                 : QStringLiteral("Répertoire PERSONNEL : Enregistrer sous...");
    QString path = m_ctx.dialogs.saveFile(
        title, m_ctx.outputFolder + Backup::defaultName(m_ctx, kind, m_ctx.clock.now()), kZipFilter);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zip");

    BarProgress progress;
    progress.setBar(m_progress);
    QString error;
    if (!Backup::write(m_ctx, kind, path, m_photos->isChecked(), &error, &progress)) {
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
        if (m_mail->isChecked() && m_mailer) m_mailer(archive);
    }
    // The personal archive comes in every case.
    if (saveArchive(false, &archive)) {
        m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.TexteCatalogue(16),
                              m_ctx.TexteCatalogue(23, m_ctx.user.name));
    }
    accept();
}
