#pragma once
#include "events/Events.h"
#include "ui/IconeSexeAge.h"

#include <QWidget>
#include <memory>

class AppContext;
class ListControl;
class Navigator;
class QComboBox;
class QRadioButton;

// The event list: the events of one type across the directory, to come, past or all. A row
// opens the event in the manager (right 2) or the person's card. It holds the event numbers it
// shows, so that no compaction renumbers them meanwhile.
class Liste_des_evenements : public QWidget {
    Q_OBJECT
public:
    Liste_des_evenements(AppContext& ctx, Navigator& navigator, QWidget* parent = nullptr);

    // The window came to the front: right 10 is checked (text 344 and the window closes), then
    // the list is built again.
    void activated();
    ListControl* list() const { return m_list; }
    Events::Moment moment() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void openRow(int row, int column);
    void closeWindow();

    AppContext& m_ctx;
    Navigator& m_nav;
    Events::NumberHold m_hold;
    QComboBox* m_types;
    QRadioButton* m_moments[3];
    ListControl* m_list;
    IconeSexeAge m_icons;
};
