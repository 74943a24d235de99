#pragma once
#include "common/Dialogs.h"

// For runs nobody watches (the start-up picture of `make run` without a display): boxes are
// written to the error output and questions take their safe answer at once, so a run never waits
// for a click. Questions that would end the program are answered "go on" (Yes); pickers give nothing.
class UnattendedDialogs : public Dialogs {
public:
    void message(Icon icon, const QString& title, const QString& text) override;
    Answer question(Icon icon, const QString& title, const QString& text, bool defaultNo,
                    bool withCancel) override;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};
