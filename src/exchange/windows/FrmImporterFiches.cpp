/*
 * A modal dialog that imports users' files of a family from a folder. Each change to the folder
 * text reruns examine, which lists the folder's exchange files for this postcode, the users found
 * there, and the reason when there are none. OK is enabled only when there are files. importer
 * refuses while other copies are at work, then imports the selected users one by one with progress
 * and a message for each. It stops at the first failure, and `imported` records whether any user
 * was replaced.
 */
#include "exchange/windows/FrmImporterFiches.h"

#include "exchange/Exchange.h"
#include "exchange/windows/ExchangeParts.h"
#include "frame/AccessMarkers.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "ui/ListControl.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FrmImporterFiches::FrmImporterFiches(AppContext& ctx, const ExchangeFamily& family, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_family(family) {
    setObjectName(family.importerName);
    setWindowTitle(family.importCaption);
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("backup"), 32))));
    setModal(true);
    // Captures ctx by reference, so the AppContext must outlive the dialog. The member is public
    // and can be replaced before importer runs.
    usersAtWork = [&ctx] { return AccessMarkers::usersAtWork(ctx.dataFolder()); };

    auto* source = new QGroupBox(QStringLiteral("Répertoire source"), this);
    const ExchangeParts::FolderRow folder =
        ExchangeParts::folderRow(ctx, source, QStringLiteral("Dossier des fichiers à importer"),
                                 FileChoice::Kind::Import);
    m_folder = folder.folder;
    m_files = new QListWidget(source);
    m_files->setObjectName(QStringLiteral("ListeFichiers"));
    // The file list is only displayed, never chosen from.
    m_files->setEnabled(false);
    auto* sourceColumn = new QVBoxLayout(source);
    auto* folderLine = new QHBoxLayout;
    folderLine->addWidget(m_folder, 1);
    folderLine->addWidget(folder.browse);
    sourceColumn->addLayout(folderLine);
    sourceColumn->addWidget(m_files, 1);

    auto* usersFrame = new QGroupBox(family.importFrame, this);
    m_users = ExchangeParts::userList(usersFrame);
    m_why = new QLabel(usersFrame);
    m_why->setObjectName(QStringLiteral("Label_Explication"));
    m_why->setWordWrap(true);
    m_why->setStyleSheet(QStringLiteral("color: rgb(1, 71, 107);"));
    // Hidden until examine finds a reason to show.
    m_why->hide();
    auto* usersColumn = new QVBoxLayout(usersFrame);
    usersColumn->addWidget(m_users, 1);
    usersColumn->addWidget(m_why);

    QProgressBar* bar = ExchangeParts::progressBar(this, m_progress);
    const ExchangeParts::Buttons pair =
        ExchangeParts::buttons(this, QStringLiteral("&Importer"), QStringLiteral("OK"),
                               QStringLiteral("&Annuler"), QStringLiteral("Annuler"));
    m_ok = pair.ok;
    QPushButton* cancel = pair.cancel;
    connect(m_ok, &QPushButton::clicked, this, &FrmImporterFiches::importer);

    auto* top = new QHBoxLayout;
    top->addWidget(source, 1);
    top->addWidget(usersFrame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bar, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(buttons);

    // textChanged fires on every edit, so each keystroke reads the folder again.
    connect(m_folder, &QLineEdit::textChanged, this, &FrmImporterFiches::examine);
    // Called once by hand, because setting up the connection does not fire it.
    examine();
    resize(Twips::toPixelsX(11000, this), Twips::toPixelsY(5200, this));
}

void FrmImporterFiches::examine() {
    // OK is disabled and both lists are cleared before anything else. A failure inside guarded
    // therefore leaves them empty and OK off.
    m_ok->setEnabled(false);
    m_users->clearRows();
    m_files->clear();
    guarded(m_ctx, [&] {
        const QStringList files =
            Exchange::exchangeFiles(m_family, m_folder->text(), Exchange::postcode(m_ctx));
        m_files->addItems(files);
        // OK depends only on files being found, not on the user list.
        m_ok->setEnabled(!files.isEmpty());
        ExchangeParts::fillUsers(m_users, Exchange::usersInFolder(m_ctx, m_family, m_folder->text()));
        m_why->setText(Exchange::whyNoUsers(m_ctx, m_family, m_folder->text()));
    });
    // The reason is shown only when it has text.
    m_why->setVisible(!m_why->text().isEmpty());
}

void FrmImporterFiches::importer() {
    // An import replaces whole files whose records other copies may hold by number.
    if (usersAtWork() - (m_ctx.marker.held() ? 1 : 0) > 0) {
        m_ctx.AfficherMessage(133);
        return;
    }
    const std::vector<Exchange::UserRow> users = ExchangeParts::selectedUsers(m_users);
    if (users.empty()) {
        // Nobody offered is not nobody chosen: the user is told why the list is empty.
        if (m_users->rowCount() == 0 && !m_why->text().isEmpty())
            m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle, m_why->text());
        else
            m_ctx.AfficherMessage(m_family.importNobody);
        return;
    }
    const QString folder = m_folder->text();
    bool stopped = false;
    const bool ran = guarded(m_ctx, [&] {
        // Taken once, so every user in the run is imported against the same value.
        const PresentNow now = Exchange::presentNow(m_ctx);
        int done = 0;
        for (const Exchange::UserRow& u : users) {
            // Set before each import. With three users the bar reads 0, 1 and 2 out of 3.
            m_progress.set(0, static_cast<double>(users.size()), done++);
            m_progress.keepResponsive();
            const Exchange::Import r = Exchange::importUser(m_ctx, m_family, folder, u.number, now);
            switch (r.status) {
            case Exchange::Import::Status::Imported:
                // Stays true even if a later user fails, so the caller still sees that some files
                // were replaced.
                imported = true;
                // The message gives the number of records kept, with thousands separators, then a
                // blank line and the text describing what was replaced.
                m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.programTitle,
                                      m_ctx.TexteCatalogue(m_family.importDone, u.name, Basic::thousands(r.kept)) +
                                          QStringLiteral("\r\n\r\n") + Exchange::replacedText(r));
                break;
            // A missing file only warns, and the loop goes on to the next user.
            case Exchange::Import::Status::NoFile:
                m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle,
                                      m_ctx.TexteCatalogue(m_family.importMissing, u.name));
                break;
            case Exchange::Import::Status::Failed:
                m_ctx.dialogs.message(Dialogs::Icon::Warning, m_ctx.programTitle, r.error);
                // Leaving the lambda skips the remaining users. Setting stopped keeps the dialog
                // open.
                stopped = true;
                return;
            }
        }
    });
    // The bar is reset whether the run finished, stopped or threw.
    m_progress.reset();
    // The dialog closes only when every selected user was processed without a failure or an
    // exception. Missing files do not prevent this.
    if (ran && !stopped) accept();
}
