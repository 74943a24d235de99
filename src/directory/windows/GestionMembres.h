/*
 * Declares the member editor window: a tabbed EditorWindow that owns its MemberEditor and holds
 * one widget pointer per form field, grouped under the tab that contains it. Other windows talk to
 * it through request() and activation(), and it announces saves and deletions with membersChanged.
 * The edit state the base window asks about comes from the owned editor.
 */
#pragma once
#include "directory/MemberEditor.h"

#include "ui/EditorButtonSet.h"

#include "ui/EditorWindow.h"
#include <array>
#include <functional>

// Forward declarations are enough here because the window keeps only pointers or references to
// these types.
class AppContext;
class Navigator;
class ListControl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The member editor, a child window of the main window. It shows the state of `MemberEditor`
// and forwards the user's actions to it.
class GestionMembres : public EditorWindow {
    Q_OBJECT
public:
    // ctx and navigator are kept as references, so both must outlive the window.
    GestionMembres(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // The notes of a person, replaceable in tests.
    std::function<void(int member)> openNotes;

    // Gives access to the editor owned by this window; the reference is valid as long as the
    // window exists.
    MemberEditor& editor() { return m_editor; }
    // Requests of other windows (`MembreAModifier`, `ActionImportee`), read at the next activation.
    void request(int member, const QString& action) { m_editor.request(member, action); }
    void activation();

Q_SIGNALS:
    // A person was saved or deleted: open lists refresh.
    void membersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Each of the five builders returns the page for one tab and fills the widget members listed
    // under that tab below.
    QWidget* buildTab0();
    QWidget* buildTab1();
    QWidget* buildTab2();
    QWidget* buildTab3();
    QWidget* buildTab4();
    void connectRules();
    void showState();
    void pushForm();
    void pullForm();
    void applyRules();
    void paintLabels();
    void fillGroups();
    void fillEvents();
    void showPhoto();
    void groupSelected();
    void eventSelected();
    // Answered by the owned editor, so the base window and MemberEditor cannot disagree about
    // whether an edit is open.
    bool editing() const override { return m_editor.editing(); }
    bool plusAdds() const override;
    void closing() override;
    void addClicked() override;
    void modifyClicked();
    void deleteClicked();
    void validateClicked() override;
    void abandonClicked() override;
    void headClicked();
    void pastorClicked();
    void addGroupClicked();
    void removeGroupClicked();
    void addEventClicked();
    void modifyEventClicked();
    void removeEventClicked();
    void photoFileClicked();
    void closeWindow() override;
    int pick(const QString& caption);
    void afterChange();

    // Declared before m_editor, so both references are already bound when m_editor is constructed.
    AppContext& m_ctx;
    Navigator& m_nav;
    MemberEditor m_editor;
    QTabWidget* m_tabs;
    // Tab 0.
    QComboBox *m_sexe, *m_civilite, *m_situation, *m_position;
    QLabel *m_civiliteLongue, *m_head, *m_info;
    QLineEdit *m_nom, *m_nomNaissance, *m_prenom, *m_naissance, *m_lieuNaissance, *m_nationalite,
        *m_profession;
    QLineEdit *m_adresse1, *m_adresse2, *m_codePostal, *m_adresse3, *m_telDomicile, *m_fax, *m_portable,
        *m_telTravail, *m_email;
    QCheckBox* m_etranger;
    QPushButton *m_interroMembre, *m_notes;
    // Value-initialised to null pointers until the tab builder stores the labels.
    std::array<QLabel*, 9> m_dataLabels{};
    // Tab 1.
    QCheckBox *m_positionConfidentielle, *m_bapteme;
    QLabel *m_positionLabel, *m_pastor;
    QLineEdit *m_contact, *m_dateBapteme, *m_baptiseur, *m_lieuBapteme, *m_participEntree, *m_participSortie;
    QPushButton* m_interroPasteur;
    // These two-entry arrays start as null pointers and are filled while tab 1 is built.
    std::array<QGroupBox*, 2> m_frames{};
    std::array<QCheckBox*, 2> m_estMembre{}, m_estDirigeant{};
    std::array<QLineEdit*, 2> m_entree{}, m_sortie{};
    std::array<QComboBox*, 2> m_raison{}, m_typeDirigeant{};
    // Tab 2.
    ListControl* m_groups;
    QPushButton *m_addGroup, *m_removeGroup;
    QComboBox* m_categories;
    QLabel* m_categoryLabel;
    // Tab 3.
    QPushButton *m_photoFile, *m_removePhoto;
    QLabel* m_photo;
    // Tab 4.
    ListControl* m_events;
    QPushButton *m_addEvent, *m_modifyEvent, *m_removeEvent;
    bool m_pushing = false;
    EditorButtonSet m_buttons; // after every other member: made from the finished widget
};
