#pragma once
#include "groups/PlanningEditor.h"
#include "ui/IconeSexeAge.h"

#include <QDialog>
#include <array>

class AppContext;
class ListControl;
class Navigator;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The planning editor, a modal dialog over the group overview or the member card. It shows the
// state of `PlanningEditor` and forwards the user's actions to it.
class FrmGestionPlanningsGroupes : public QDialog {
    Q_OBJECT
public:
    FrmGestionPlanningsGroupes(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);
    ~FrmGestionPlanningsGroupes() override;

    // GroupePlanning, ActionImportee ("<A>" or "<M>") and PlanningAModifier, acted on by
    // `activate`: false when the window has nothing to show (it then closes at once).
    void request(int group, const QString& action, int planning);
    bool activate();
    PlanningEditor& editor() { return m_editor; }

    // Opens the editor modally for that request; the planning number written, 0 when nothing was.
    static int edit(AppContext& ctx, Navigator& nav, int group, const QString& action, int planning,
                    QWidget* parent);

    // Asked before a changed planning is abandoned (Abandonner, Escape, the close box).
    static inline const QString AbandonQuestion =
        QStringLiteral("Ce planning a été modifié : voulez-vous abandonner vos modifications ?");

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // The role editor over a row; closed keeping the role typed, or taking it back.
    void openRoleEditor(int row);
    void closeRoleEditor(bool keep);
    void sizeColumns();
    void pushFields();
    void pullFields();
    void fillParticipants();
    void rowSelected();
    void addParticipantClicked();
    void removeParticipantClicked();
    void validate(bool send);

    AppContext& m_ctx;
    Navigator& m_nav;
    PlanningEditor m_editor;
    int m_group = 0;
    QString m_action;
    int m_planning = 0;
    IconeSexeAge m_icons;

    QLabel* m_responsible = nullptr;
    QPushButton* m_pickResponsible = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_time = nullptr;
    QPushButton* m_inChurch = nullptr;
    QPushButton* m_atMember = nullptr;
    QLineEdit *m_nom = nullptr, *m_adresse1 = nullptr, *m_adresse2 = nullptr, *m_codePostal = nullptr,
              *m_adresse3 = nullptr;
    std::array<QCheckBox*, 10> m_activities{};
    QPlainTextEdit* m_notes = nullptr;
    ListControl* m_list = nullptr;
    QLineEdit* m_memberName = nullptr;
    QLineEdit* m_role = nullptr;
    QPushButton* m_addParticipant = nullptr;
    QPushButton* m_removeParticipant = nullptr;
    QPushButton* m_validate = nullptr;
    QPushButton* m_validateAndSend = nullptr;
    QPushButton* m_abandon = nullptr;
    int m_roleRow = -1; // the row whose role is being edited
    QString m_roleBefore;
};
