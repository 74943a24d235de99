#pragma once
#include <QObject>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class SheetFields;

// The fields of a follow-up sheet, shared by the sheet editor and the planning entry dialog:
// the person met and the responsible person (a double click on a name searches, as its button
// does), the motive, the date, the time of a planning, the place, the duration and the notes.
class SheetForm : public QObject {
    Q_OBJECT
public:
    SheetForm(QWidget* parent, bool withTime);

    QLabel* memberName;
    QToolButton* findMember;
    QLabel* responsibleName;
    QToolButton* findResponsible;
    QComboBox* motive;
    QLineEdit* date;
    QLineEdit* time = nullptr;
    QComboBox* place;
    QLineEdit* duration;
    QPlainTextEdit* notes;

    void addTo(QGridLayout* grid) const;
    void setLists(const SheetFields& fields) const;
    void show(const SheetFields& fields) const;
    void read(SheetFields& fields) const;
    void setEditable(bool editable) const;

Q_SIGNALS:
    void memberWanted();
    void responsibleWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
