#pragma once
#include "pastoral/FollowUpEditor.h"
#include "ui/EditorButtonSet.h"
#include "ui/EditorWindow.h"

#include <functional>

class AppContext;
class Navigator;
class SheetForm;

// The sheet editor, a child window of the main window: it shows the state of `FollowUpEditor`
// and forwards the user's actions to it.
class FrmGestionPastorale : public EditorWindow {
    Q_OBJECT
public:
    FrmGestionPastorale(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // The sheet picker (the real one unless a test hands in another).
    std::function<int(const QString& caption)> pickSheet;

    FollowUpEditor& editor() { return m_editor; }
    // A request of another window: "<M>" with a sheet, or "<A>". Acted on at once when the window
    // is shown, else when it is.
    void request(const QString& action, int sheet);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showState();
    bool editing() const override { return m_editor.editing(); }
    bool plusAdds() const override;
    void closing() override { m_editor.close(); }
    void addClicked() override;
    void modifyClicked();
    void deleteClicked();
    void findMember();
    void findResponsible();
    void validateClicked() override;
    void abandonClicked() override;
    void closeWindow() override;
    void applyRequest();

    AppContext& m_ctx;
    Navigator& m_nav;
    FollowUpEditor m_editor;
    SheetForm* m_form;
    EditorButtonSet m_buttons; // after every other member: made from the finished widget
};
