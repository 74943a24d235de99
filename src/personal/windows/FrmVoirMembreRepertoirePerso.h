#pragma once
#include "ui/IconeSexeAge.h"

#include <QWidget>

class AppContext;
class ListControl;
class Navigator;
class QLabel;

// The card of one contact of the personal directory: name and category in the category's
// colours, birth and profession, address, telephones and e-mail, and the other contacts of the
// household, whose names lead to their own cards.
class FrmVoirMembreRepertoirePerso : public QWidget {
    Q_OBJECT
public:
    FrmVoirMembreRepertoirePerso(AppContext& ctx, Navigator& nav, QWidget* parent = nullptr);

    // `MembreAVoir`: the contact to show at the next activation.
    void setMembreAVoir(int contact) { m_membreAVoir = contact; }
    int membreAVoir() const { return m_membreAVoir; }
    // Reads the contact again and shows it; closes the card for no contact.
    void activer();
    void mailClicked();
    ListControl* family() const { return m_family; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unload();

    AppContext& m_ctx;
    Navigator& m_nav;
    int m_membreAVoir = 0;
    QString m_mailName;
    IconeSexeAge m_icons;
    QLabel* m_name;
    QLabel* m_category;
    QLabel* m_birth;
    QLabel* m_profession;
    QLabel* m_address;
    QLabel* m_home;
    QLabel* m_fax;
    QLabel* m_mobile;
    QLabel* m_work;
    QLabel* m_email;
    ListControl* m_family;
};
