#pragma once
#include "directory/MemberCard.h"
#include "events/Events.h"
#include "ui/IconeSexeAge.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class AppContext;
class Navigator;
class ListControl;
class PrintDocument;
class QLabel;
class QPushButton;
class QTabWidget;

// The member card: a read-only view of one person, from the masked copy that `MemberCard` works
// out. One card at a time; showing another person refills it.
class FrmVoirMembre : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MembreAVoir READ membreAVoir WRITE setMembreAVoir)
public:
    // The event manager, the mail address, and the print preview are reached through `navigator`.
    FrmVoirMembre(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    int membreAVoir() const { return m_membreAVoir; }
    // Only sets the number; the card reads the person at its next activation (`activer`).
    void setMembreAVoir(int member) { m_membreAVoir = member; }

    // Sets the person and fills the card.
    void afficher(int member);
    // Activation: reads the person again, then the heading and the tab on view. With nobody to
    // show, the card closes itself.
    void activer();

    // The card's print, built from the files, shown in the preview under the heading.
    void imprimer();

    const MemberCard& card() const { return m_card; }
    QTabWidget* tabs() const { return m_tabs; }

    // Where the card's links lead, for the windows that come with later parts of the program.
    // A link whose window is not given is not drawn as one, and a double click on its row does
    // nothing.
    std::function<void(int group)> openGroup;            // the group overview
    std::function<void(int sheet)> openSheet;            // the follow-up sheet editor, "<M>"
    std::function<void(int planning)> openVisitPlan;     // modal: the tab is filled again after it
    std::function<void(int report)> openReport;          // the report editor, "<M>"
    std::function<void(int planning)> openGroupPlanning; // modal: the tab is filled again after it
    std::function<void(int member)> openNotes;           // the notes window, modal

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCoordinates();
    QWidget* buildPosition();
    QWidget* buildFollowUp();
    QWidget* buildParticipation();
    void fillHeading();
    void fillTab(int tab);
    void fillCoordinates();
    void fillPosition();
    void fillFollowUp();
    void fillParticipation();
    void fitColumns();
    void fitColumns(ListControl* list);
    void unload();
    void mailClicked();
    void familyActivated(int row);
    void groupActivated(int row);
    void eventActivated(int row);
    void followUpActivated(int row);
    void participationActivated(int row);

    AppContext& m_ctx;
    Navigator& m_nav;
    // The events list keeps event numbers: no compaction renumbers them while the card is open.
    Events::NumberHold m_eventNumbers;
    MemberCard m_card;
    int m_membreAVoir = 0;
    IconeSexeAge m_icons;
    std::vector<MemberCard::FollowUpRow> m_followUpRows;
    std::vector<MemberCard::ParticipationRow> m_participationRows;

    QLabel* m_heading = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_photo = nullptr;
    QLabel* m_naissance = nullptr;
    QLabel* m_profession = nullptr;
    QLabel* m_adresse = nullptr;
    QLabel* m_domicile = nullptr;
    QLabel* m_fax = nullptr;
    QLabel* m_portable = nullptr;
    QLabel* m_travail = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_situation = nullptr;
    ListControl* m_family = nullptr;
    QLabel* m_bapteme = nullptr;
    QLabel* m_membre[2] = {nullptr, nullptr};
    ListControl* m_groups = nullptr;
    ListControl* m_events = nullptr;
    QLabel* m_pasteur = nullptr;
    ListControl* m_followUp = nullptr;
    ListControl* m_participation = nullptr;
    QPushButton* m_notes = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_ok = nullptr;
};
