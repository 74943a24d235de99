#pragma once
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The buttons at the foot of a small dialog, right-aligned: "&OK" (object name "Cmd_OK", the
// default button, which the caller connects) and a cancel button that rejects the dialog.
struct OkCancelRow {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};
OkCancelRow okCancelRow(QDialog* dialog, const QString& cancelCaption, const QString& cancelName);
