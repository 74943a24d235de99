#pragma once
#include "frame/windows/ArchiveWindow.h"

#include <functional>

class QCheckBox;

// The restore window: the common archive, then (unless `Check1` is ticked) the personal archive
// of the user logged in afterwards. A user without right 1 restores only his personal archive.
class FrmRestauration : public ArchiveWindow {
    Q_OBJECT
public:
    // `reopen` runs the data initialisation again after each archive; after a common restore
    // that was done it also asks for a login (nobody is logged in then).
    FrmRestauration(AppContext& ctx, std::function<void(bool commonRestored)> reopen,
                    QWidget* parent = nullptr);

    // `OK`.
    void restore();
    // Whether an archive was put in place: only then do the follow-up windows open.
    bool restoredAny() const { return m_restoredAny; }

private:
    void restoreCommon();
    void restorePersonal();

    bool m_restoredAny = false;

    std::function<void(bool)> m_reopen;
    QCheckBox* m_otherUser;
};
