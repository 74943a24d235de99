#pragma once
#include "frame/Session.h"

#include <QDialog>

class AppContext;
class ListControl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window: the only way in. Shown modally by the start-up and by the change of user.
class FrmChoixUtilisateur : public QDialog {
    Q_OBJECT
public:
    enum class Result { LoggedIn, LoggedOut, StopProgram };

    FrmChoixUtilisateur(AppContext& ctx, Session& session, QWidget* parent = nullptr);

    // Runs the window modally and says how it ended.
    Result run();
    Result result() const { return m_result; }

    // What the window does when it is shown; public so that tests can drive it without a modal loop.
    void activate();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void okClicked();
    void logInRow(int row, const QString& typed);
    void rowActivated(int row);
    void finish(Result result);

    AppContext& m_ctx;
    Session& m_session;
    QList<Session::Row> m_rows;
    QLabel* m_label;
    ListControl* m_list;
    QLineEdit* m_password;
    QCheckBox* m_hide;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    Result m_result = Result::LoggedOut;
    bool m_activated = false;
    bool m_finished = false;
};
