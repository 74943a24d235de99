#pragma once
#include "frame/ChurchDetails.h"

#include <QDialog>
#include <array>
#include <functional>

class AppContext;
class ListControl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The church details: both church records, the master's name, the structure kind, the mailing
// options, the member categories and the group types. Works on copies; writes only when OK
// succeeds.
class CoordonneesEglise : public QDialog {
    Q_OBJECT
public:
    // What the window reaches beyond the frame: the group count, the standard groups of the
    // kind, and the mail program.
    struct Links {
        std::function<int()> groupCount;
        std::function<void()> createStandardGroups;
        std::function<void()> startMailer;
    };
    CoordonneesEglise(AppContext& ctx, Links links, QWidget* parent = nullptr);

    // OK: the checks, the save, then the standard groups when the folder holds none.
    void valider();
    // Cmd_AjouterTypegroupe: a new row, edited at once.
    void ajouterType();
    // An edit of the selected type row starts (double click, space bar, after an addition).
    void editerType();
    // The editor hides; a new row left blank goes.
    void finirEditionType();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* bodyTab(int index);
    QWidget* mailingTab();
    QWidget* groupsTab();
    void kindChanged(int index);
    void fillTypes(const QString& designation, const QStringList& types);
    void readControls();

    AppContext& m_ctx;
    Links m_links;
    ChurchDetails::Details m_details;
    int m_savedTypes = 0;
    QLineEdit* m_master;
    QComboBox* m_kind;
    QTabWidget* m_tabs;
    struct Body {
        QLineEdit *nom, *adresse1, *adresse2, *codePostal, *adresse3, *telephone, *fax, *email, *site;
    };
    std::array<Body, 2> m_bodies{};
    QLineEdit* m_nationality = nullptr;
    QCheckBox* m_viaMailer = nullptr;
    QLineEdit* m_maxRecipients = nullptr;
    QComboBox* m_separator = nullptr;
    std::array<QLineEdit*, 10> m_codes{};
    std::array<QLineEdit*, 10> m_labels{};
    QLineEdit* m_designation = nullptr;
    ListControl* m_types = nullptr;
    QLineEdit* m_typeEditor = nullptr;
    QPushButton* m_addType = nullptr;
    QPushButton* m_ok = nullptr;
};
