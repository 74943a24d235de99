#pragma once
#include "groups/GroupEditor.h"
#include "ui/IconeSexeAge.h"

#include "ui/EditorButtonSet.h"

#include "ui/EditorWindow.h"
#include <array>
#include <functional>

class AppContext;
class ListControl;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class Navigator;
class QPushButton;

// The group manager, a child window of the main window. It shows the state of `GroupEditor` and
// forwards the user's actions to it.
class FrmGestionGroupes : public EditorWindow {
    Q_OBJECT
public:
    FrmGestionGroupes(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    GroupEditor& editor() { return m_editor; }
    // Requests of other windows, read at the next activation.
    void request(int group, const QString& action) { m_editor.request(group, action); }
    // The window became the active child: acts on a pending request.
    void activation();

    // The place of a member as meeting place: his or her name first name first in capitals and
    // address, through the logged-in user's masking.
    static MeetingPlace placeOfMember(AppContext& ctx, int member);
    // The frame of a meeting place: its two buttons (in the church, at a member's) on top, then
    // the name, the two address lines, the postal code beside the town.
    static QGroupBox* placeFrame(const QString& title, QWidget* owner, QWidget* inChurch, QWidget* atMember,
                                 const std::array<QWidget*, 5>& fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showState();
    void pushFields();
    void pullFields();
    void fillMembers();
    int appendRow(int member, QChar code);
    void lookOfRow(int row);
    int listRowOf(int member) const;
    void refreshCount();
    void rowSelected();
    bool editing() const override { return m_editor.editing(); }
    bool plusAdds() const override;
    void closing() override;
    void addClicked() override;
    void modifyClicked();
    void deleteClicked();
    void validateClicked() override;
    void abandonClicked() override;
    void addMemberClicked();
    void removeMemberClicked();
    void closeWindow() override;
    void sizeColumns();
    void scheduleActivation();

    AppContext& m_ctx;
    Navigator& m_nav;
    GroupEditor m_editor;
    IconeSexeAge m_icons;
    QComboBox* m_types;
    QLabel* m_typeLabel;
    QLineEdit* m_label;
    QLabel* m_info;
    QPushButton* m_inChurch;
    QPushButton* m_atMember;
    QLineEdit* m_nom;
    QLineEdit* m_adresse1;
    QLineEdit* m_adresse2;
    QLineEdit* m_codePostal;
    QLineEdit* m_adresse3;
    QLineEdit* m_dates;
    ListControl* m_list;
    QLabel* m_categoryLabel;
    QComboBox* m_categories;
    QPushButton* m_addMember;
    QPushButton* m_removeMember;
    EditorButtonSet m_buttons; // after every other member: made from the finished widget
};
