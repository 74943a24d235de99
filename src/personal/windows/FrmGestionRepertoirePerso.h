#pragma once
#include "personal/ContactEditor.h"
#include "ui/EditorWindow.h"

#include <functional>

class AppContext;
class EditorButtonSet;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// "Gestion du répertoire personnel": the logged-in user adds, changes and deletes his contacts
// and links them into households (`ContactEditor` holds the rules).
class FrmGestionRepertoirePerso : public EditorWindow {
    Q_OBJECT
public:
    explicit FrmGestionRepertoirePerso(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmGestionRepertoirePerso() override;

    // `ActionImportee` ("<A>", "<M>") and `MembreAModifier`, acted on at the next activation.
    void request(int contact, const QString& action) { m_editor.session().request(contact, action); }
    void activation();

    // The contact picker with that caption (set by whoever opens the editor; tests script it):
    // the chosen contact, 0 for none.
    std::function<int(const QString& caption)> pickContact;
    // After each save or deletion (the view reads its rows again).
    std::function<void()> contactsChanged;

    ContactEditor& editor() { return m_editor; }

    void ajouter();
    void modifier();
    void supprimer();
    void valider();
    void abandonner();
    void chooseHead();

protected:
    bool editing() const override { return m_editor.editing(); }
    void validateClicked() override { valider(); }
    void addClicked() override { ajouter(); }
    void abandonClicked() override { abandonner(); }
    void closeWindow() override;
    bool plusAdds() const override;
    void closing() override;
    void changeEvent(QEvent* event) override;

private:
    void showState();
    void toForm();
    void fromForm();
    void sexChanged();
    void civilityChanged();
    void categoryChanged();
    void startModify(int contact);
    // The editing state shown: the category list read again, the form filled.
    void showEditing();
    // Before a picker of Modifier or Supprimer: no edit anywhere, the index sorted.
    bool mayPick();

    AppContext& m_ctx;
    ContactEditor m_editor;
    EditorButtonSet* m_buttons;
    QComboBox* m_sexe;
    QComboBox* m_civilite;
    QLabel* m_civiliteLongue;
    QLineEdit* m_nom;
    QLineEdit* m_prenom;
    QLabel* m_prenomLabel = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_nameRow = 0;
    QLineEdit* m_naissance;
    QLineEdit* m_profession;
    QLineEdit* m_adresse1;
    QLineEdit* m_adresse2;
    QLineEdit* m_codePostal;
    QLineEdit* m_adresse3;
    QLineEdit* m_telDomicile;
    QLineEdit* m_fax;
    QLineEdit* m_portable;
    QLineEdit* m_telTravail;
    QLineEdit* m_email;
    QComboBox* m_categorie;
    QLabel* m_categorieCaption;
    QLabel* m_head;
    QPushButton* m_headSearch;
    bool m_closeAfterSave = false;
};
