/*
 * Edits and saves the logged-in user's note on one person in a modal window. Setting the member
 * number loads the note file chosen by user and member, and titles the window with the person's
 * name. Whatever closes the window passes through done, which writes the text back once. Ctrl+A in
 * the text is replaced by a selection of at most the first 255 characters.
 */
#include "directory/windows/Note_Membre.h"

#include "common/StoreError.h"
#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "directory/Notes.h"
#include "store/AppContext.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

Note_Membre::Note_Membre(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_ctx(ctx) {
    setObjectName(QStringLiteral("Note_Membre"));
    setModal(true);
    setFixedSize(Twips::toPixelsX(9030, this), Twips::toPixelsY(6900, this));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text_Note"));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9.75);
    m_text->setFont(font);
    m_text->document()->setDocumentMargin(6);
    m_text->installEventFilter(this);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("Cmd_OK"));
    m_ok->setAutoDefault(false);
    // The only button is the cancel button: it, Esc and the close box all save and close.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);

    // Loads the note of member 0 at once, so a path and a text are set even when the member is
    // never chosen.
    setLeNumeroDeMembre(0);
}

void Note_Membre::setLeNumeroDeMembre(int member) {
    m_member = member;
    if (member != 0) {
        QString name;
        // A failed read leaves the name empty, so the title shows empty quotes rather than
        // stopping the load.
        guarded(m_ctx, [&] { name = NomAffiche(MemberFiles(m_ctx).read(member), NameOrder::SurnameFirst); });
        setWindowTitle(QStringLiteral("Notes sur « ") + name + QStringLiteral(" »"));
    } else {
        setWindowTitle(QStringLiteral("Notes sur le nouveau membre"));
    }
    m_path = Notes::noteFilePath(m_ctx, m_ctx.user.number, member);
    m_text->setPlainText(Notes::readNote(m_path));
    // A new note must be saved again on the next close, even after an earlier close saved another
    // one.
    m_saved = false;
}

void Note_Membre::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* opener = parentWidget()) {
        const QPoint centre = opener->mapToGlobal(opener->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    m_text->setFocus();
}

bool Note_Membre::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+A takes the first 255 characters (the whole note when shorter).
            QTextCursor cursor = m_text->textCursor();
            cursor.setPosition(0);
            // characterCount counts the closing paragraph separator too, so one is taken off: a
            // 10-character note gives 11 - 1 = 10 and the whole note is selected.
            const int length = m_text->document()->characterCount() - 1;
            cursor.setPosition(std::min(255, length), QTextCursor::KeepAnchor);
            m_text->setTextCursor(cursor);
            // The key is consumed, so the editor's own select-all does not run after this
            // selection.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Note_Membre::done(int result) {
    // The flag keeps a second done call from writing the file twice; it is set even when saving
    // fails, and the window closes anyway after the error message.
    if (!m_saved) {
        QString error;
        if (!Notes::saveNote(m_path, m_text->toPlainText(), &error)) {
            m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle, error);
        }
        m_saved = true;
    }
    QDialog::done(result);
}
