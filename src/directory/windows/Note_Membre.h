#pragma once
#include <QDialog>

class AppContext;
class QPlainTextEdit;
class QPushButton;

// The logged-in user's note on one person. Every way of closing the window saves the note.
class Note_Membre : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int LeNumeroDeMembre READ leNumeroDeMembre WRITE setLeNumeroDeMembre)
public:
    explicit Note_Membre(AppContext& ctx, QWidget* parent = nullptr);

    // The person (0: the person being created); set before the window is shown. Loads the note.
    int leNumeroDeMembre() const { return m_member; }
    void setLeNumeroDeMembre(int member);

    const QString& notePath() const { return m_path; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    int m_member = 0;
    QString m_path;
    bool m_saved = false;
};
