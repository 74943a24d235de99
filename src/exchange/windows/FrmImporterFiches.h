#pragma once
#include "exchange/ExchangeFamily.h"
#include "ui/BarProgress.h"

#include <QDialog>
#include <functional>

class AppContext;
class ListControl;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The import of users' files of a family from a folder (modal), each replacing the user's files
// here, checked against the directory.
class FrmImporterFiches : public QDialog {
    Q_OBJECT
public:
    FrmImporterFiches(AppContext& ctx, const ExchangeFamily& family, QWidget* parent = nullptr);

    // The copies at work on the data folder, this one included (the access markers).
    std::function<int()> usersAtWork;
    // Whether anything was imported (the lists open elsewhere then read their files again).
    bool imported = false;

    void importer(); // OK
    void examine();  // the folder's exchange files and their users

private:
    AppContext& m_ctx;
    const ExchangeFamily& m_family;
    QLineEdit* m_folder;
    QListWidget* m_files;
    ListControl* m_users;
    QLabel* m_why; // why the folder offers nobody to import
    QPushButton* m_ok;
    BarProgress m_progress;
};
