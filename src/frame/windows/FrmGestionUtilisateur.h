#pragma once
#include "frame/UserEditor.h"

#include "ui/EditorButtonSet.h"

#include "ui/EditorWindow.h"
#include <functional>

class AppContext;
class Navigator;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The user manager, a child window of the main window. It shows the state of `UserEditor` and
// forwards the user's actions to it.
class FrmGestionUtilisateur : public EditorWindow {
    Q_OBJECT
public:
    // The member and group pickers and their labels are reached through `navigator`.
    FrmGestionUtilisateur(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // The user picker (ours; replaceable in tests).
    std::function<int(const QString& caption)> pickUser;

    UserEditor& editor() { return m_editor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    bool editing() const override { return m_editor.editing(); }
    void addClicked() override;
    void modifyClicked();
    void deleteClicked();
    void validateClicked() override;
    void abandonClicked() override;
    void closeWindow() override;

    AppContext& m_ctx;
    Navigator& m_nav;
    UserEditor m_editor;
    QLineEdit* m_name;
    QLabel* m_member;
    QToolButton* m_findMember;
    QLineEdit* m_password[2];
    QCheckBox* m_boxes[UserEditor::Boxes];
    QLabel* m_info;
    EditorButtonSet m_buttons; // after every other member: made from the finished widget
};
