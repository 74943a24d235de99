#pragma once
#include "events/EventEditor.h"

#include "ui/EditorButtonSet.h"

#include "ui/EditorWindow.h"
#include <functional>

class AppContext;
class Navigator;
class EventFields;
class QLabel;
class QPushButton;
class QToolButton;

// The event manager, a child window of the main window. It shows the state of `EventEditor` and
// forwards the user's actions to it.
class FrmGestionEvenements : public EditorWindow {
    Q_OBJECT
public:
    FrmGestionEvenements(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // The event picker (the real one unless a test hands in another).
    std::function<int(const QString& caption)> pickEvent;
    // The users at work in the data folder, counted when the window closes.
    std::function<int()> usersAtWork;

    EventEditor& editor() { return m_editor; }

    // A request of the event list: "<M>" with an event number, or "<A>". Acts on it at once when
    // the window is already shown, else when it is shown.
    void request(const QString& action, int event);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void readFields();
    bool editing() const override { return m_editor.editing(); }
    void closing() override;
    void addClicked() override;
    void modifyClicked();
    void deleteClicked();
    void findMember();
    void validateClicked() override;
    void abandonClicked() override;
    void closeWindow() override;
    void applyRequest();

    AppContext& m_ctx;
    Navigator& m_nav;
    EventEditor m_editor;
    EventFields* m_fields;
    QToolButton* m_findMember;
    QLabel* m_spouse;
    EditorButtonSet m_buttons; // after every other member: made from the finished widget
};
