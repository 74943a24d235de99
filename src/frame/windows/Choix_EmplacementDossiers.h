#pragma once
#include <QDialog>
#include <QStringList>

class AppContext;
class ListControl;
class QLineEdit;
class QPushButton;

// The location window of the change of data folder: the known data parents of this computer
// ("Lst_empl.txt"), one to open, one to add or remove, or a request for a new location. The list
// file is written back whenever the window closes.
class Choix_EmplacementDossiers : public QDialog {
    Q_OBJECT
public:
    enum class Answer { Chosen, NewLocation, Closed };

    explicit Choix_EmplacementDossiers(AppContext& ctx, QWidget* parent = nullptr);

    Answer answer() const { return m_answer; }
    // The chosen data parent (Answer::Chosen).
    const QString& chosen() const { return m_chosen; }
    QStringList rows() const { return m_rows; }

    void done(int result) override;

private:
    void fill(const QString& selected);
    void add();
    void removeSelected();
    void choose(int row);
    void updateButtons();

    AppContext& m_ctx;
    QStringList m_rows;
    Answer m_answer = Answer::Closed;
    QString m_chosen;
    ListControl* m_list;
    QLineEdit* m_name;
    QPushButton* m_add;
    QPushButton* m_remove;
};
