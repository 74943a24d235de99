#pragma once
#include <QObject>
#include <QStringList>

class AppContext;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The entry fields shared by the event manager and the entry dialog, with their typing rules:
// the type in capitals kept to 20 characters, the place in capitals, 40 characters for the place
// and the information; text fields select their content on focus; leaving the type refills the
// informations used with it.
class EventFields : public QObject {
    Q_OBJECT
public:
    EventFields(AppContext& ctx, QWidget* owner);

    QLineEdit* date;
    QLabel* person;
    QComboBox* type;
    QLineEdit* place;
    QPushButton* inChurch;
    QComboBox* info;

    // Rows: date, person (with `extra` beside it, may be null), type, place, information.
    void addTo(QGridLayout* grid, QWidget* extra, QLabel* spouse);

    void setTypes(const QStringList& types);
    // Sets the type text; when an item has exactly that text it is selected and the informations
    // are refilled.
    void setType(const QString& text);
    void refillInfos();
    void setInfo(const QString& text);

    QString typeText() const;
    QString infoText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_ctx;
};
