#pragma once
#include "store/FileChoice.h"
#include "exchange/Exchange.h"

#include <QString>
#include <vector>

class AppContext;
class BarProgress;
class ListControl;
class QProgressBar;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// What the export and import windows share: the user list and the folder row.
namespace ExchangeParts {

// `TListUtilisateur`: no titles, several rows selectable, a picture (the master's for user 1), the
// name (user 1's in bold), the user number hidden; rows of 325 twips.
ListControl* userList(QWidget* parent);
void fillUsers(ListControl* list, const std::vector<Exchange::UserRow>& users);
// The rows selected, in list order.
std::vector<Exchange::UserRow> selectedUsers(const ListControl* list);

// The folder `Dir1` (shown, not typed) and its button "Parcourir..." that asks for another one
// through the dialogs seam (the line edit says when it changes).
struct FolderRow {
    QLineEdit* folder = nullptr;
    QPushButton* browse = nullptr;
};
// Shows the folder the last dialog of `kind` chose (the output folder at first) and remembers a new choice.
FolderRow folderRow(AppContext& ctx, QWidget* parent, const QString& title, FileChoice::Kind kind);

// `PB1`, hidden until a long task shows it, keeping its place meanwhile; driven by `progress`.
QProgressBar* progressBar(QDialog* dialog, BarProgress& progress);

// The window's two buttons: the default one, and the one that closes the window.
struct Buttons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
Buttons buttons(QDialog* dialog, const QString& okCaption, const QString& okName,
                const QString& cancelCaption, const QString& cancelName);

} // namespace ExchangeParts
