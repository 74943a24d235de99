#pragma once
#include "directory/MemberRecord.h"
#include "events/EventEntry.h"
#include "store/EditSession.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class AppContext;
namespace Events {
class NumberHold;
}

// The rules of the member editor `GestionMembres`: idle and editing states, the values of the
// form, the household and pastoral-manager choices, the group and event rows, the photo, the
// checks of Valider and the saving with its household propagation, and the deletion. The window
// shows this state and forwards the user's actions.
class MemberEditor {
public:
    static constexpr int EditorFlag = 1;
    static constexpr int HouseholdSlots = 10;

    explicit MemberEditor(AppContext& ctx);
    ~MemberEditor();
    MemberEditor(const MemberEditor&) = delete;
    MemberEditor& operator=(const MemberEditor&) = delete;

    // The lists of the form, from the catalogue.
    QStringList civilites;      // text 96, at most 10
    QStringList situations;     // text 53, at most 100
    QStringList positions;      // text 70, at most 20
    QStringList typesDirigeant; // text 189 + kind, at most 20
    QStringList raisons;        // an empty item, then text 147 + kind (at most 20)

    // What the fields show. List fields hold the index of the chosen item.
    struct Form {
        int sexe = 0; // 0 "M", 1 "F"
        QString Civilite, Nom, Nom_de_naissance, Prenom, Date_de_naissance, Lieu_de_naissance;
        bool Etranger = false;
        QString Nationalite, Profession;
        int situation = 0, position = 0;
        QString Adresse1, Adresse2, CodePostal, Adresse3, TelephoneDomicile, Fax, Portable, TelephoneTravail,
            EMail;
        bool positionConfidentielle = false; // flag 10
        QString Text_date_contact, Date_de_bapteme, Baptiseur, Lieu_de_bapteme, Particip_Entree,
            Particip_Sortie;
        bool Bapteme_dans_eglise = false;
        std::array<bool, 2> Est_Membre{}, Est_dirigeant{};
        std::array<QString, 2> Date_Entree, Date_Sortie, Type_dirigeant;
        std::array<int, 2> raison{};
        std::array<bool, 9> rouge{}; // data labels Label0(0..8): flags 1 to 9, red when confidential
    };
    Form form;

    bool editing() const { return m_session.editing(); }
    bool creating() const { return m_creating; }
    int number() const { return m_number; } // 0 while creating or idle
    int head() const { return m_head; }
    int pastor() const { return m_pastor; }
    QString headName() const;   // surname first, empty without head
    QString pastorName() const; // surname first, empty without manager
    // An existing head with attached persons: the household controls stay disabled.
    bool hasHousehold() const;

    // Requests of other windows, read at the next activation.
    void request(int member, const QString& action) { m_session.request(member, action); }
    int requestedMember() const { return m_session.requestedNumber(); }

    // The index sort deferred by saves and deletions (before a picker, on losing the focus, on
    // closing).
    bool indexModifie() const { return m_indexModifie; }
    void TrierIndexSiModifie();

    // Ajouter, Modifier, Supprimer: no edit open anywhere (message 6) and right 2 (text 344);
    // Ajouter also refuses a user restricted to a group.
    bool mayAct(bool adding = false);
    bool add();
    // The person chosen in the picker (0: none). A person outside the user's restricted group is
    // refused with text 342.
    bool modify(int member);
    // Acts once on `ActionImportee` ("<M>" opens `MembreAModifier`, "<A>" adds). True when an
    // edit started.
    bool activated();

    // Deletion in two steps, so that the window shows the person while the question is asked.
    bool showForDeletion(int member);
    bool confirmDeletion();

    // The head of household chosen in the picker (0: none, text 54). The edited person itself,
    // or a person whose head is the edited person, means no head; a person attached to a head
    // gives that head. A household already full is refused. Returns whether anything changed.
    bool chooseHead(int picked);
    void removeHead();
    void choosePastor(int picked);
    void removePastor();

    // Field rules.
    static QString civiliteTapee(const QString& text); // upper case, 4 characters
    QString defaultCivility() const;                   // on entering an empty civility
    // The dates of association i decide its membership box and its reason for leaving:
    // answers whether the reason list is enabled.
    bool setAssociation(int i);
    // The first position item removes the head.
    void positionChosen(int index);

    // Groups tab.
    struct GroupRow {
        int group = 0;
        QChar code;
        QChar typeCode;
        QString type;  // name of the group's type
        QString label; // the group's label
        QString sortKey() const;
    };
    std::vector<GroupRow> groupRows; // sorted on their key
    // Adds the chosen group with category "O"; a group already listed shows text 339. Returns
    // the row of the group (-1 when none).
    int addGroup(int group);
    void removeGroupRow(int row);
    void setGroupCode(int row, QChar code);
    struct Category {
        bool known = false;
        bool first = false;
        QString label;
    };
    Category category(QChar code) const;

    // Events tab: the rows the entry dialog writes; deleting a row marks the events changed.
    std::vector<EventRow> eventRows;
    void sortEvents();
    void removeEvent(int row);
    bool eventsChanged() const { return m_eventsChanged; }
    QString eventPersonName() const; // first name, a space and surname, from the fields

    // Photo tab. The window loads the pictures; the core only keeps what the user did.
    QString storedPhoto() const; // the person's photo file, empty when there is none
    QString chosenPhoto() const { return m_chosenPhoto; }
    bool photoRemoved() const { return m_photoRemoved; }
    void choosePhoto(const QString& path);
    void removePhoto();
    // What the box shows: the chosen picture, else the stored one unless removed.
    QString photoToShow() const;

    // Valider. A refusal says which tab and field get the focus.
    struct Refusal {
        bool refused = false;
        int tab = 0;
        QString field;
    };
    Refusal validate(bool* closeWindow = nullptr);
    void abandon();
    void closing();

    // How many copies are at work in the folder (the access markers); tests replace it.
    std::function<int()> usersAtWork;

private:
    void goIdle();
    void startEditing();
    void load(int member);
    // Back to idle, then the person loaded when in use and visible to the user (text 342 if not).
    bool loadVisible(int member);
    void loadGroups(int member);
    void loadEvents(int member);
    bool visible(int member);
    bool duplicate();
    Refusal checkDates();
    bool householdHasRoom(int head) const;
    void refuseFullHousehold(const MemberRecord& head);
    MemberRecord recordFromForm() const;
    // What another copy did to the person since the load: refused when it deleted him, asked
    // when this save would overwrite its changes. `rec` takes the household list as it is now.
    EditSession::Stale checkOtherCopies(const MemberRecord& now, const MemberRecord& rec);
    // "La fiche de Paul MARTIN", as the questions about other copies name the person.
    QString recordSentence() const;
    // The person's category in each group: as loaded, as on disk now, as the form has it.
    struct Membership {
        int group = 0;
        QChar before, now, mine;
    };
    std::vector<Membership> memberships(int number) const;
    // The head and the pastoral manager as they are now: a deleted one, or a head attached
    // meanwhile to another household, refuses the save and is taken out of the form.
    bool linksStillHold(const MemberRecord& now);
    void saveHousehold(int number, const MemberRecord& rec, int headOnDisk);
    void saveGroups(int number);
    void savePhoto(int number);
    void saveEvents(int number);
    void refuseTo(const QString& text, bool warning);
    MemberRecord readMember(int member) const;
    int memberCount() const;

    AppContext& m_ctx;
    EditSession m_session;
    bool m_creating = false;
    bool m_closeAfterSave = false;
    bool m_indexModifie = false;
    bool m_eventsChanged = false;
    bool m_photoRemoved = false;
    int m_number = 0;
    int m_head = 0;
    int m_loadedHead = 0;
    int m_pastor = 0;
    MemberRecord m_loaded;
    std::vector<GroupRow> m_loadedGroups;
    std::vector<EventRow> m_loadedEvents;
    QString m_chosenPhoto;
    std::unique_ptr<Events::NumberHold> m_hold;
    QList<QPair<QChar, QString>> m_categories;
};
