/*
 * Keeps the state the user manager window shows and applies its rules. An EditSession guards each
 * edit. add or modify loads a record into the public fields, toggled keeps the check boxes
 * consistent with one another, and validate checks the fields, builds the record and hands it to
 * Users::save. Every way back to idle goes through goIdle, which ends the session and clears every
 * field, so a refused or abandoned edit leaves nothing behind for the next one.
 */
#include "frame/UserEditor.h"

#include "common/Cp1252.h"
#include "frame/Users.h"
#include "store/AppContext.h"
#include "store/Basic.h"

namespace {
// Boxes that right 2 (directory and events) brings along: addresses, telephones, confidential
// data, mails, events.
constexpr int kImpliedByDirectory[] = {3, 4, 5, 6, 9};
// Box indexes: box k stands for right k+1, so kDirectory is right 2 and kGroups is right 3.
// kRestriction is the extra box after the ten rights.
constexpr int kDirectory = 1, kGroups = 2, kRestriction = 10;
} // namespace

// Goes idle at once, so the fields start cleared and disabled before the window first reads them.
UserEditor::UserEditor(AppContext& ctx) : m_ctx(ctx), m_session(ctx, EditorFlag, Right::ManageUsers) {
    goIdle();
}

UserEditor::~UserEditor() = default;

QString UserEditor::info() const {
    if (!m_session.editing()) return {};
    return m_ctx.TexteCatalogue(isMaster() ? 14 : 97, m_ctx.settings.NomDuMaitre.trimmed());
}

QString UserEditor::restrictionCaption() const {
    if (restrictedGroup.number == 0) return m_ctx.TexteCatalogue(340);
    return m_ctx.TexteCatalogue(341, restrictedGroup.label);
}

// Ends the session only when one is held, so calling it while idle, as remove does, just clears
// the fields. Box 0 is left disabled here, and startEditing never enables it.
void UserEditor::goIdle() {
    if (m_session.editing()) m_session.end();
    m_warned = false;
    name.clear();
    password.clear();
    confirmation.clear();
    associatedMember = 0;
    restrictedGroup = {};
    checked.fill(false);
    enabled.fill(false);
    nameEnabled = false;
}

void UserEditor::startEditing(int user) {
    goIdle();
    m_session.begin(user);
    nameEnabled = !isMaster();
    // Right 1 stays with user 1 alone; user 1's name and rights are not changed here.
    for (int box = 1; box < Boxes; ++box)
        enabled[box] = !isMaster();
}

bool UserEditor::mayAct() {
    return m_session.mayAct();
}

bool UserEditor::add() {
    if (m_session.editing() || !mayAct()) return false;
    // A new user starts with addresses, telephones, mails and events ticked. Number 0 makes
    // validate start from an empty record and lets Users::save choose the record number.
    startEditing(0);
    for (int box : {3, 4, 6, 9})
        checked[box] = true; // addresses, telephones, mails, events
    return true;
}

bool UserEditor::modify(int user) {
    if (m_session.editing() || user <= 0 || !mayAct()) return false;
    const UserRecord record = Users::read(m_ctx, user);
    if (record.isDeleted()) return false;
    startEditing(user);
    name = record.Pseudo.trimmed();
    password = record.MotDePasse.trimmed();
    confirmation = password;
    associatedMember = record.MembreAssocie;
    // Box k shows right k+1. Loading sets checked directly, so the rules of toggled are not
    // applied and message 134 is not shown.
    for (int box = 0; box < 10; ++box)
        checked[box] = record.hasRight(box + 1);
    if (record.GroupeRestreint != 0) {
        restrictedGroup.number = record.GroupeRestreint;
        restrictedGroup.label = groupLabel ? groupLabel(record.GroupeRestreint)
                                           : QStringLiteral("n° %1").arg(record.GroupeRestreint);
        checked[kRestriction] = true;
    }
    return true;
}

bool UserEditor::remove(int user) {
    if (m_session.editing() || user <= 0 || !mayAct()) return false;
    if (user == 1) {
        m_ctx.AfficherMessage(13);
        return false;
    }
    const UserRecord record = Users::read(m_ctx, user);
    if (record.isDeleted()) return false;
    const auto answer =
        m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                               QStringLiteral("Voulez-vous réellement supprimer l'utilisateur « ") +
                                   record.Pseudo.trimmed() + QStringLiteral(" » ?"),
                               true);
    if (answer != Dialogs::Answer::Yes) return false;
    Users::remove(m_ctx, user);
    goIdle();
    return true;
}

void UserEditor::passwordTyped(const QString& text) {
    password = text;
    confirmation.clear();
}

// Unticking the directory box enables the implied boxes again but leaves them ticked. Ticking the
// groups box drops any restriction and disables its box. A ticked restriction box stays ticked
// only when the picker returns a group number other than 0.
void UserEditor::toggled(int box, bool on, const std::function<Group()>& pickGroup) {
    if (!m_session.editing() || box < 0 || box >= Boxes) return;
    checked[box] = on;
    if (box == kDirectory) {
        for (int b : kImpliedByDirectory) {
            if (on) checked[b] = true;
            enabled[b] = !on;
        }
    } else if (box == kGroups) {
        if (on) {
            checked[kRestriction] = false;
            restrictedGroup = {};
        }
        enabled[kRestriction] = !on;
    } else if (box == kRestriction) {
        restrictedGroup = {};
        if (on) {
            if (pickGroup) restrictedGroup = pickGroup();
            if (restrictedGroup.number == 0) checked[kRestriction] = false;
        }
    }
    // Message 134 is shown at most once per edit, because m_warned is reset only by goIdle.
    if (on && (box == kDirectory || box == kGroups) && !m_warned) {
        m_warned = true;
        m_ctx.AfficherMessage(134);
    }
}

UserEditor::Refusal UserEditor::validate() {
    if (!m_session.editing()) return Refusal::None;
    const QString cut = Basic::rightTrimmed(name.left(20));
    if (cut.trimmed().isEmpty()) {
        m_ctx.AfficherMessage(12);
        return Refusal::BlankName;
    }
    if (Users::checkName(m_ctx, cut, m_session.number()) == Users::NameCheck::Taken) {
        m_ctx.AfficherMessage(11);
        return Refusal::NameTaken;
    }
    // Trailing spaces are ignored on both sides. On a mismatch only the password is cleared, and
    // the confirmation is kept.
    if (Basic::rightTrimmed(password) != Basic::rightTrimmed(confirmation)) {
        m_ctx.AfficherMessage(10);
        password.clear();
        return Refusal::PasswordsDiffer;
    }
    UserRecord record = m_session.number() ? Users::read(m_ctx, m_session.number()) : UserRecord{};
    record.Pseudo = cut;
    record.MotDePasse = Cp1252::upper(Basic::rightTrimmed(password).left(15));
    QString rights;
    // One letter per right box, ten in all: ticking only boxes 0 and 3 gives "ONNONNNNNN".
    for (int box = 0; box < 10; ++box)
        rights += checked[box] ? QLatin1Char('O') : QLatin1Char('N');
    record.Acces = rights;
    record.MembreAssocie = static_cast<qint16>(associatedMember);
    record.GroupeRestreint = static_cast<qint16>(checked[kRestriction] ? restrictedGroup.number : 0);
    Users::NameCheck why = Users::NameCheck::Ok;
    // Users::save checks the name again and returns 0 when it refuses, with the reason in why.
    const int written = Users::save(m_ctx, m_session.number(), record, &why);
    if (written == 0) {
        m_ctx.AfficherMessage(why == Users::NameCheck::Blank ? 12 : 11);
        return why == Users::NameCheck::Blank ? Refusal::BlankName : Refusal::NameTaken;
    }
    // The logged-in user's new rights count at once.
    if (written == m_ctx.user.number) m_ctx.user.become(written, record);
    goIdle();
    return Refusal::None;
}

void UserEditor::abandon() {
    goIdle();
}
