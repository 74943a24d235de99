#pragma once
#include "events/EventEntry.h"

#include <QDialog>
#include <vector>

class AppContext;
class EventFields;
class QPushButton;

// The entry dialog of the member editor: one event of the person being edited, written into a
// row of the editor's event list (not into the event file: the editor writes the rows when the
// person is saved). With `selected` below 0 `Valider` appends a row with event number 0 and
// selects it; otherwise it rewrites the selected row.
class SaisieEvenements : public QDialog {
    Q_OBJECT
public:
    SaisieEvenements(AppContext& ctx, std::vector<EventRow>& rows, int& selected, QWidget* parent = nullptr);

    // What the editor shows before the dialog: the person (first name, a space and surname) and,
    // when a row is selected, that row's date, type, place and information.
    void fill(const QString& nomMembre);

    EventFields* fields() const { return m_fields; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void validateClicked();

    AppContext& m_ctx;
    std::vector<EventRow>& m_rows;
    int& m_selected;
    EventFields* m_fields;
    QPushButton* m_validate;
    QPushButton* m_abandon;
};
