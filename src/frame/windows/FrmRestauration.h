#pragma once
#include <QDialog>
#include <functional>

class AppContext;
class QCheckBox;
class QProgressBar;

// The restore window: the common archive, then (unless `Check1` is ticked) the personal archive
// of the user logged in afterwards. Modal, without a close box.
class FrmRestauration : public QDialog {
    Q_OBJECT
public:
    // `reopen` runs the data initialisation again after each archive; after a common restore
    // that was done it also asks for a login (nobody is logged in then).
    FrmRestauration(AppContext& ctx, std::function<void(bool commonRestored)> reopen, QWidget* parent = nullptr);

    // `OK`.
    void restore();

private:
    void restorePersonal();

    AppContext& m_ctx;
    std::function<void(bool)> m_reopen;
    QCheckBox* m_otherUser;
    QProgressBar* m_progress;
};
