#pragma once
#include "frame/UserEditor.h"

#include "ui/EditorButtonSet.h"

#include <QWidget>
#include <functional>

class AppContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The user manager, a child window of the main window. It shows the state of `UserEditor` and
// forwards the user's actions to it.
class FrmGestionUtilisateur : public QWidget {
    Q_OBJECT
public:
    explicit FrmGestionUtilisateur(AppContext& ctx, QWidget* parent = nullptr);

    // The pickers this window opens. The user picker is ours; the member and group pickers come
    // with the directory and the groups: without them their controls stay disabled.
    std::function<int(const QString& caption)> pickUser;
    std::function<int()> pickMember;
    std::function<UserEditor::Group()> pickGroup;
    std::function<QString(int member)> memberName;

    UserEditor& editor() { return m_editor; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void addClicked();
    void modifyClicked();
    void deleteClicked();
    void validateClicked();
    void abandonClicked();
    void closeWindow();

    AppContext& m_ctx;
    UserEditor m_editor;
    QLineEdit* m_name;
    QLabel* m_member;
    QToolButton* m_findMember;
    QLineEdit* m_password[2];
    QCheckBox* m_boxes[UserEditor::Boxes];
    QLabel* m_info;
    EditorButtonSet m_buttons; // after every other member: made from the finished widget
};
