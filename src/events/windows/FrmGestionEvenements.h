#pragma once
#include "events/EventEditor.h"

#include "ui/EditorButtonSet.h"

#include <QWidget>
#include <functional>

class AppContext;
class EventFields;
class QLabel;
class QPushButton;
class QToolButton;

// The event manager, a child window of the main window. It shows the state of `EventEditor` and
// forwards the user's actions to it.
class FrmGestionEvenements : public QWidget {
    Q_OBJECT
public:
    explicit FrmGestionEvenements(AppContext& ctx, QWidget* parent = nullptr);

    // The pickers this window opens (the real ones unless a test hands in others).
    std::function<int(const QString& caption)> pickEvent;
    std::function<int(const QString& caption)> pickMember;
    // The users at work in the data folder, counted when the window closes.
    std::function<int()> usersAtWork;

    EventEditor& editor() { return m_editor; }

    // A request of the event list: "<M>" with an event number, or "<A>". Acts on it at once when
    // the window is already shown, else when it is shown.
    void request(const QString& action, int event);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void readFields();
    void addClicked();
    void modifyClicked();
    void deleteClicked();
    void findMember();
    void validateClicked();
    void abandonClicked();
    void closeWindow();
    void applyRequest();

    AppContext& m_ctx;
    EventEditor m_editor;
    EventFields* m_fields;
    QToolButton* m_findMember;
    QLabel* m_spouse;
    EditorButtonSet m_buttons; // after every other member: made from the finished widget
};
