#pragma once
#include "reports/editor/ReportEditor.h"
#include "ui/EditorButtonSet.h"
#include "ui/EditorWindow.h"
#include "ui/IconeSexeAge.h"

#include <array>
#include <functional>

class AppContext;
class ListControl;
class Navigator;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The report editor, a child window of the main window: it shows the state of `ReportEditor` and
// forwards the user's actions to it.
class FrmGestionRapports : public EditorWindow {
    Q_OBJECT
public:
    FrmGestionRapports(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // The report picker (the real one unless a test hands in another).
    std::function<int(const QString& caption)> pickReport;

    ReportEditor& editor() { return m_editor; }
    // A request of another window: "<M>" with a report (`RapportAModifier`), or "<A>". Acted on
    // at once when the window is shown, else when it is.
    void request(const QString& action, int report);
    // The three `Valider` buttons: save, save and send to a person, save and send to the group.
    void validateWith(ReportEditor::Send send);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showState();
    void pullFields();
    void fillPresents();
    void rowSelected();
    bool editing() const override { return m_editor.editing(); }
    bool plusAdds() const override;
    void closing() override { m_editor.close(); }
    void addClicked() override;
    void modifyClicked();
    void deleteClicked();
    void findGroup();
    void findLeader();
    void addPresentClicked();
    void removePresentClicked();
    void validateClicked() override { validateWith(ReportEditor::Send::None); }
    void abandonClicked() override;
    void closeWindow() override;
    void applyRequest();

    AppContext& m_ctx;
    Navigator& m_nav;
    ReportEditor m_editor;
    QLabel* m_group;
    QToolButton* m_findGroup;
    QLineEdit* m_date;
    QLabel* m_leader;
    QToolButton* m_findLeader;
    std::array<QCheckBox*, 10> m_activities{};
    QPlainTextEdit* m_notes;
    ListControl* m_list;
    QPushButton* m_addPresent;
    QPushButton* m_removePresent;
    QLineEdit* m_visitors;
    QPushButton* m_sendTo;
    QPushButton* m_sendToGroup;
    IconeSexeAge m_icons;
    EditorButtonSet m_buttons; // after every other member: made from the finished widget
};
