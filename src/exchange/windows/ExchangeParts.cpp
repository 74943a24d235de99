/*
 * Builds the widgets that the export and import windows share. fillUsers puts UserRow values into
 * the list that userList sets up, with each user number in a hidden column, and selectedUsers
 * reads the number and name back from the rows chosen. folderRow pairs a read-only folder field
 * with a browse button. progressBar gives a hidden bar to a BarProgress, and buttons makes the
 * default button and the cancel button.
 */
#include "exchange/windows/ExchangeParts.h"

#include "store/AppContext.h"
#include "ui/BarProgress.h"
#include "ui/ListControl.h"
#include "ui/Pictures.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace ExchangeParts {

ListControl* userList(QWidget* parent) {
    auto* list = new ListControl(parent);
    list->setObjectName(QStringLiteral("TListUtilisateur"));
    // Three columns: the picture, the name and the number. The number's width is 0, which keeps it
    // hidden.
    list->setUp(3, QStringLiteral("||"), QStringLiteral("LLI"), QStringLiteral("400|3000|0"), QString());
    list->setTitlesVisible(false);
    // Column 2 holds each row's record number, which selectedUsers reads back through
    // recordNumber.
    list->setRecordColumn(2);
    list->setRowHeightTwips(325);
    list->setMultiSelection(true);
    list->horizontalHeader()->setStretchLastSection(false);
    // Only the name column stretches, so the picture column keeps its width when the window is
    // resized.
    list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return list;
}

void fillUsers(ListControl* list, const std::vector<Exchange::UserRow>& users) {
    const QImage master = Pictures::get(QStringLiteral("master"), 20);
    const QImage person = Pictures::get(QStringLiteral("person"), 20);
    // The list is cleared and rebuilt whole, so a second call replaces the rows instead of adding
    // to them.
    list->beginUpdate();
    list->clearRows();
    for (const Exchange::UserRow& u : users) {
        const int row = list->addRow({QString(), u.name, QString::number(u.number)});
        list->setPicture(row, 0, u.number == 1 ? master : person);
        if (u.number == 1) list->setBold(row, 1);
    }
    list->endUpdate();
}

std::vector<Exchange::UserRow> selectedUsers(const ListControl* list) {
    std::vector<Exchange::UserRow> out;
    for (const int row : list->selectedRowNumbers())
        out.push_back({list->recordNumber(row), list->text(row, 1)});
    return out;
}

FolderRow folderRow(AppContext& ctx, QWidget* parent, const QString& title, FileChoice::Kind kind) {
    FolderRow r;
    r.folder = new QLineEdit(parent);
    r.folder->setObjectName(QStringLiteral("Dir1"));
    r.folder->setReadOnly(true);
    r.folder->setText(FileChoice::folder(ctx, kind, ctx.outputFolder));
    r.browse = new QPushButton(QStringLiteral("&Parcourir..."), parent);
    r.browse->setObjectName(QStringLiteral("Cmd_Parcourir"));
    r.browse->setAutoDefault(false);
    // The lambda copies r's two pointers and holds ctx by reference. It is bound to parent, so it
    // stops with that widget. An empty choice leaves the folder as it was.
    QObject::connect(r.browse, &QPushButton::clicked, parent, [&ctx, r, title, kind] {
        const QString chosen = FileChoice::chooseFolder(ctx, kind, title, r.folder->text());
        if (!chosen.isEmpty()) r.folder->setText(chosen);
    });
    return r;
}

QProgressBar* progressBar(QDialog* dialog, BarProgress& progress) {
    auto* bar = new QProgressBar(dialog);
    bar->setObjectName(QStringLiteral("PB1"));
    bar->setTextVisible(false);
    QSizePolicy keep = bar->sizePolicy();
    // Keeps the bar's space in the layout while it is hidden, so showing it does not move the
    // other widgets.
    keep.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(keep);
    bar->hide();
    progress.setBar(bar);
    return bar;
}

Buttons buttons(QDialog* dialog, const QString& okCaption, const QString& okName,
                const QString& cancelCaption, const QString& cancelName) {
    Buttons b;
    b.ok = new QPushButton(okCaption, dialog);
    b.ok->setObjectName(okName);
    b.ok->setDefault(true);
    b.cancel = new QPushButton(cancelCaption, dialog);
    b.cancel->setObjectName(cancelName);
    b.cancel->setAutoDefault(false);
    // Only cancel is connected here. The caller must connect ok itself.
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

} // namespace ExchangeParts
