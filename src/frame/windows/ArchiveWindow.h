#pragma once
#include "ui/BarProgress.h"

#include <QDialog>

class AppContext;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// What the backup and restore windows share: a light yellow bold banner, their check boxes, a
// progress bar that keeps its place while hidden, and the buttons `OK` (default) and `Annuler`
// "&Fermer". Modal, without a close box.
class ArchiveWindow : public QDialog {
    Q_OBJECT
public:
    QPushButton* okButton() const { return m_ok; }

protected:
    ArchiveWindow(AppContext& ctx, const QString& objectName, const QString& title, const QString& bannerName,
                  const QString& bannerText, const QString& progressName, const QString& okCaption,
                  QWidget* parent);

    QCheckBox* addCheck(const QString& objectName, const QString& caption, bool checked);
    // The window's bar, as the archive's progress: shown while an archive is read or written.
    Progress& progress() { return m_barProgress; }

    AppContext& m_ctx;

private:
    QVBoxLayout* m_checks;
    QProgressBar* m_bar;
    QPushButton* m_ok;
    BarProgress m_barProgress;
};
