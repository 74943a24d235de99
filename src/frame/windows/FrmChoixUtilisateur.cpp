/*
 * Builds the login window and drives one login through Session. The constructor lays out the
 * access label, the user list, the password field and the buttons, and calls
 * Session::resetFailures. The first show queues activate() on the event loop. activate() opens the
 * login window on the session, fills the list from Session::rows() and may log a single
 * password-less user straight in. OK, a row activation and that automatic entry all go through
 * logInRow(), which turns the session's outcome into a focus move or into finish(). finish()
 * records the result once and closes the dialog, and run() returns that result after exec().
 */
#include "frame/windows/FrmChoixUtilisateur.h"

#include "store/AppContext.h"
#include "ui/ListControl.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FrmChoixUtilisateur::FrmChoixUtilisateur(AppContext& ctx, Session& session, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_session(session) {
    setObjectName(QStringLiteral("FrmChoixUtilisateur"));
    setWindowTitle(QStringLiteral("Choix de l'utilisateur"));
    setModal(true);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label_acces"));
    m_label->setWordWrap(true);
    m_label->setAutoFillBackground(true);
    m_label->setMargin(6);
    QPalette lp = m_label->palette();
    lp.setColor(QPalette::Window, QColor(255, 255, 225));
    m_label->setPalette(lp);

    m_list = new ListControl(this);
    m_list->setObjectName(QStringLiteral("TListUtilisateur"));
    m_list->setUp(3, QStringLiteral("|Nom|N°"), QStringLiteral("LLI"), QStringLiteral("500|3500|0"),
                  QString());
    m_list->setRowHeightTwips(ctx.listRowHeight);
    m_list->horizontalHeader()->setStretchLastSection(true);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("MotDePasse"));
    m_password->setMaxLength(15);
    // The filter selects the whole password each time the field gains focus; see eventFilter.
    m_password->installEventFilter(this);
    m_hide = new QCheckBox(QStringLiteral("Cacher le mot de passe"), this);
    m_hide->setObjectName(QStringLiteral("Check_MotDePasse"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("Cmd_OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Abandonner"), this);
    m_cancel->setObjectName(QStringLiteral("Cmd_Quitter"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_label);
    column->addWidget(m_list, 1);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(new QLabel(QStringLiteral("Mot de passe :"), this));
    passwordRow->addWidget(m_password, 1);
    column->addLayout(passwordRow);
    column->addWidget(m_hide);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    resize(Twips::toPixelsX(5400, this), Twips::toPixelsY(5400, this));

    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Keys are upper case, as the stored passwords are.
        const int at = m_password->cursorPosition();
        m_password->setText(Session::typedKeys(text));
        // setText puts the cursor at the end, so restoring the position lets a key typed in the
        // middle of the password land where it was typed.
        m_password->setCursorPosition(at);
    });
    // Connected before the box is checked below, so that first check already switches the field to
    // Password echo.
    connect(m_hide, &QCheckBox::toggled, this,
            [this](bool hide) { m_password->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal); });
    // A password is not shown by default; the user may show what they type.
    m_hide->setChecked(true);
    connect(m_ok, &QPushButton::clicked, this, &FrmChoixUtilisateur::okClicked);
    // Abandon ends with LoggedOut, not StopProgram.
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(Result::LoggedOut); });
    connect(m_list, &ListControl::rowActivated, this, &FrmChoixUtilisateur::rowActivated);
    // Any change of the current row, by click or by key, sends the focus to the password so the
    // user can type at once.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_password->setFocus(); });

    m_session.resetFailures();
    // This text stands until activate() replaces it through the openLoginWindow callback.
    m_label->setText(m_session.lastAccessText());
}

FrmChoixUtilisateur::Result FrmChoixUtilisateur::run() {
    // exec returns when finish() accepts or rejects. If the dialog closes any other way, such as
    // Escape, m_result keeps its default of LoggedOut.
    exec();
    return m_result;
}

void FrmChoixUtilisateur::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The zero timer runs activate() once the event loop is back, after the show has been handled.
    // m_activated makes later shows skip it.
    if (!m_activated) QTimer::singleShot(0, this, &FrmChoixUtilisateur::activate);
}

void FrmChoixUtilisateur::activate() {
    // This guard also covers tests that call activate() directly before a show queues a second
    // call.
    if (m_activated) return;
    m_activated = true;
    // The label says the last access as the settings record holds it now, as the warning beside
    // it does, not as this copy last read it.
    if (!m_session.openLoginWindow([this](const QString& lastAccess) { m_label->setText(lastAccess); })) {
        // A false return ends with StopProgram, and the list is never filled.
        finish(Result::StopProgram);
        return;
    }
    fillList();
    // For example, a folder with one user and no password: row 0 is selected, the window hides,
    // the last-access message is shown, and the user is logged in with an empty password.
    if (m_rows.size() == 1) {
        m_list->selectRow(0);
        if (!m_rows[0].hasPassword) {
            // The single-user folder: say who was here last, and go in. The box comes after the
            // login window, never drawn over it.
            hide();
            m_ctx.dialogs.message(Dialogs::Icon::Information, m_ctx.programTitle, m_label->text());
            logInRow(0, QString());
            return;
        }
    }
    m_password->setFocus();
}

void FrmChoixUtilisateur::fillList() {
    // Rows are added in m_rows order, so list row i is m_rows[i]. okClicked, rowActivated and
    // logInRow rely on this.
    m_rows = m_session.rows();
    const QImage master = Pictures::get(QStringLiteral("master"), 20);
    const QImage person = Pictures::get(QStringLiteral("person"), 20);
    m_list->clearRows();
    for (const Session::Row& r : m_rows) {
        const int row = m_list->addRow({QString(), r.name, QString::number(r.number)});
        // Masters get the master picture and a bold name. Users without a password get their name
        // drawn as a link.
        m_list->setPicture(row, 0, r.master ? master : person);
        if (r.master) m_list->setBold(row, 1);
        if (!r.hasPassword) m_list->setLink(row, 1);
    }
    // Session::preselectedRow picks the row that starts selected.
    m_list->selectRow(m_session.preselectedRow(m_rows));
}

void FrmChoixUtilisateur::okClicked() {
    const int row = m_list->currentRow();
    // Also covers no selection, where currentRow is -1.
    if (row < 0 || row >= m_rows.size()) return;
    // The text is passed as typed, already upper-cased by the textEdited handler.
    logInRow(row, m_password->text());
}

void FrmChoixUtilisateur::rowActivated(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    // A row without a password logs in at once. Otherwise the user still has to type, so the focus
    // goes to the password.
    if (!m_rows[row].hasPassword)
        logInRow(row, QString());
    else
        m_password->setFocus();
}

void FrmChoixUtilisateur::logInRow(int row, const QString& typed) {
    switch (m_session.logIn(m_rows[row].number, typed)) {
    case Session::Outcome::LoggedIn:
        finish(Result::LoggedIn);
        break;
    // Selecting the typed text lets the next attempt overwrite it.
    case Session::Outcome::WrongPassword:
        m_password->setFocus();
        m_password->selectAll();
        break;
    case Session::Outcome::Stop:
        finish(Result::StopProgram);
        break;
    // The window stays open with the focus back on the list.
    case Session::Outcome::StayLoggedOut:
        m_list->setFocus();
        break;
    }
}

void FrmChoixUtilisateur::finish(Result result) {
    // The first result is final. A later call, for example from an event queued before the dialog
    // closed, is ignored.
    if (m_finished) return;
    m_finished = true;
    m_result = result;
    if (result == Result::LoggedIn)
        accept();
    else
        reject();
}

bool FrmChoixUtilisateur::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_password && event->type() == QEvent::FocusIn) {
        // Deferred so that it runs after the focus event, and the click that caused it, have been
        // handled. Otherwise they would put the cursor back in place of the selection.
        QTimer::singleShot(0, m_password, &QLineEdit::selectAll);
    }
    // The event is never consumed here.
    return QDialog::eventFilter(watched, event);
}
