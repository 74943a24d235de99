/*
 * Builds the foot row of a small dialog. Both buttons are parented to the dialog, while the layout
 * is returned without a parent for the caller to place.
 */
#include "ui/OkCancelRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

OkCancelRow okCancelRow(QDialog* dialog, const QString& cancelCaption, const QString& cancelName) {
    OkCancelRow r;
    r.ok = new QPushButton(QStringLiteral("&OK"), dialog);
    r.ok->setObjectName(QStringLiteral("Cmd_OK"));
    r.ok->setDefault(true);
    r.cancel = new QPushButton(cancelCaption, dialog);
    r.cancel->setObjectName(cancelName);
    QObject::connect(r.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    r.row = new QHBoxLayout;
    r.row->addStretch();
    r.row->addWidget(r.ok);
    r.row->addWidget(r.cancel);
    return r;
}
