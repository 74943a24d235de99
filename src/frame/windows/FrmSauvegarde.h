#pragma once
#include "frame/windows/ArchiveWindow.h"

#include <functional>

class QCheckBox;

// The backup window: the common archive, then the personal archive of the logged-in user, each
// saved where the user chooses.
class FrmSauvegarde : public ArchiveWindow {
    Q_OBJECT
public:
    explicit FrmSauvegarde(AppContext& ctx, QWidget* parent = nullptr);

    // Mails a common archive to the other users. Without one, `Check_envoi` stays disabled; with
    // one, it is enabled for user 1 only. It is never ticked beforehand.
    void setMailer(std::function<void(const QString& archive)> mailer);

    // `OK`: both archives in order, then the window closes.
    void save();

private:
    // One archive: the save dialog, then the archive. True when it was written.
    bool saveArchive(bool common, QString* archive);

    std::function<void(const QString&)> m_mailer;
    QCheckBox* m_photos;
    QCheckBox* m_mail;
};
