#pragma once
#include "exchange/Exchange.h"
#include "ui/BarProgress.h"

#include <QDialog>

class AppContext;
class ListControl;
class Navigator;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The export of users' files of a family (modal): copied to a folder, or mailed to a member.
class FrmExporterFiches : public QDialog {
    Q_OBJECT
public:
    FrmExporterFiches(AppContext& ctx, Navigator& nav, const ExchangeFamily& family,
                      QWidget* parent = nullptr);

    void exporter();      // OK
    void interroMembre(); // the member picker for the recipient

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseOption(bool mail);
    void showRecipient(const Exchange::Recipient& r);

    AppContext& m_ctx;
    Navigator& m_nav;
    const ExchangeFamily& m_family;
    QRadioButton* m_toFolder;
    QRadioButton* m_toMail;
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QLabel* m_name;
    QLabel* m_mail;
    QPushButton* m_pick;
    ListControl* m_users;
    QPushButton* m_ok;
    BarProgress m_progress;
    Exchange::Recipient m_recipient;
};
