#pragma once
#include "frame/windows/ArchiveWindow.h"

#include <functional>

class QCheckBox;

// The restore window: the common archive, then (unless `Check1` is ticked) the personal archive
// of the user logged in afterwards.
class FrmRestauration : public ArchiveWindow {
    Q_OBJECT
public:
    // `reopen` runs the data initialisation again after each archive; after a common restore
    // that was done it also asks for a login (nobody is logged in then).
    FrmRestauration(AppContext& ctx, std::function<void(bool commonRestored)> reopen,
                    QWidget* parent = nullptr);

    // `OK`.
    void restore();

private:
    void restorePersonal();

    std::function<void(bool)> m_reopen;
    QCheckBox* m_otherUser;
};
