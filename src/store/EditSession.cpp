/*
 * Keeps one editing window's edit state and the optimistic check made before its save. mayAct is
 * asked before begin; begin sets the window's editor flag in AppContext and end clears it, as does
 * the destructor if an edit is still open. Requests from another window are stored by request,
 * taken once by takeRequest and carried out by actOnRequest. At save, overwrites compares the
 * record as remembered at load, as the file holds it now and as it is about to be written.
 * beforeWriting turns that comparison into a warning box and a Stale decision.
 */
#include "store/EditSession.h"

#include "store/AppContext.h"
#include "store/RecordLayout.h"

namespace {

// "MembresDuFoyer(3)" is compared, or ignored, as "MembresDuFoyer".
QString baseName(const QString& field) {
    // "MembresDuFoyer(3)" becomes "MembresDuFoyer", and a name without "(" is kept whole.
    const qsizetype paren = field.indexOf(QLatin1Char('('));
    return paren < 0 ? field : field.left(paren);
}

QString shown(const FieldDef& f, const QByteArray& record) {
    // Booleans are shown from their 16-bit value: any nonzero value is "oui".
    if (f.type == FieldType::Bool) return RecordBytes::int16(record, f.offset) != 0 ? QStringLiteral("oui")
                                                                                    : QStringLiteral("non");
    return RecordLayout::fieldText(record, f);
}

// The question lists this many fields at most, then says how many more.
constexpr int ListedOverwrites = 12;

} // namespace

EditSession::EditSession(AppContext& ctx, int editorFlag, Right right)
    : m_ctx(ctx), m_flag(editorFlag), m_right(right) {}

EditSession::EditSession(AppContext& ctx, int editorFlag) : m_ctx(ctx), m_flag(editorFlag) {}

EditSession::~EditSession() {
    // Only an edit begun and never ended releases the flag here.
    if (m_editing) m_ctx.setEditorFlag(m_flag, false);
}

bool EditSession::mayAct() {
    // A second action while this window already edits is refused without a message. An edit held
    // by another window shows message 6.
    if (m_editing) return false;
    if (m_ctx.editInProgress()) {
        m_ctx.AfficherMessage(6);
        return false;
    }
    // A session built without a right skips the rights check.
    return !m_right || requireRight(m_ctx, *m_right);
}

void EditSession::begin(int number) {
    m_editing = true;
    m_number = number;
    m_ctx.setEditorFlag(m_flag, true);
}

void EditSession::end() {
    m_editing = false;
    m_number = 0;
    // Dropping the loaded copy means an edit that is not remembered again writes without the
    // overwrite check.
    m_loaded.clear();
    m_ctx.setEditorFlag(m_flag, false);
}

EditSession::Request EditSession::takeRequest() {
    // While editing, the request stays pending for a later call. Otherwise it is cleared before
    // being read, so an unknown action is dropped as well.
    if (m_editing || m_requestAction.isEmpty()) return {};
    const QString action = m_requestAction;
    m_requestAction.clear();
    if (action == QLatin1String("<A>")) return {Request::Add, 0};
    if (action == QLatin1String("<M>")) return {Request::Modify, m_requestNumber};
    return {};
}

bool EditSession::actOnRequest(const std::function<void(int)>& load, const std::function<bool()>& add) {
    const Request r = takeRequest();
    if (r.kind == Request::Modify) {
        // A refused modify clears the request number too, so requestedNumber reads 0 afterwards.
        if (r.number == 0 || !mayAct()) {
            clearRequest();
            return false;
        }
        begin(r.number);
        load(r.number);
        return true;
    }
    // An add request counts only when add() reports success. No request gives false.
    return r.kind == Request::Add && add();
}

std::vector<EditSession::Overwrite> EditSession::overwrites(const RecordLayout& layout, const QByteArray& now,
                                                            const QByteArray& mine, const QStringList& ignored,
                                                            const FieldView& view) const {
    std::vector<Overwrite> out;
    // A record of the wrong length, an empty loaded copy included, reports no overwrites.
    if (m_loaded.size() != layout.length() || now.size() != layout.length() || mine.size() != layout.length())
        return out;
    for (const FieldDef& f : layout.fields()) {
        if (f.type == FieldType::Reserved || ignored.contains(baseName(f.name))) continue;
        const QByteArray before = m_loaded.mid(f.offset, f.width);
        const QByteArray theirs = now.mid(f.offset, f.width);
        // A field is listed only when the other copy changed it and this save would write
        // something else. For example, loaded "A", now "B" and mine "A" is listed, while mine "B"
        // is not.
        if (before == theirs || theirs == mine.mid(f.offset, f.width)) continue;
        // Both values are shown the same way, through the view when one is given.
        out.push_back({f.name, view ? view(f, now) : shown(f, now), view ? view(f, mine) : shown(f, mine)});
    }
    return out;
}

EditSession::Stale EditSession::beforeWriting(const QString& what, bool deletedMeanwhile,
                                              const std::vector<Overwrite>& changes) {
    // Deletion is checked first and refuses the save whatever else changed.
    if (deletedMeanwhile) {
        m_ctx.dialogs.message(
            Dialogs::Icon::Warning, m_ctx.programTitle,
            QStringLiteral("%1 a été supprimée sur un autre poste pendant que vous la modifiiez : vos "
                           "modifications ne peuvent pas être enregistrées.\n"
                           "Abandonnez la modification ; ajoutez-la de nouveau si elle doit être conservée.")
                .arg(what));
        return Stale::Deleted;
    }
    if (changes.empty()) return Stale::Write;
    auto quoted = [](const QString& value) {
        return value.isEmpty() ? QStringLiteral("(vide)") : QStringLiteral("« %1 »").arg(value);
    };
    QStringList lines;
    // At most ListedOverwrites lines are listed. For example, 15 changes list 12 and add "et 3
    // autres champs".
    for (size_t i = 0; i < changes.size() && i < ListedOverwrites; ++i) {
        const Overwrite& c = changes[i];
        lines << QStringLiteral("  %1 : %2 sur l'autre poste, %3 dans votre saisie")
                     .arg(c.field, quoted(c.theirs), quoted(c.mine));
    }
    if (changes.size() > ListedOverwrites)
        lines << QStringLiteral("  et %1 autres champs").arg(changes.size() - ListedOverwrites);
    const QString text =
        QStringLiteral("%1 a été modifiée sur un autre poste pendant que vous la modifiiez :\n%2\n\n"
                       "Oui : enregistrer votre version, qui remplace celle de l'autre poste.\n"
                       "Non : garder la version de l'autre poste et abandonner vos modifications.\n"
                       "Annuler : revenir à la saisie.")
            .arg(what, lines.join(QLatin1Char('\n')));
    // A Cancel answer leaves the switch and returns to editing.
    switch (m_ctx.dialogs.question(Dialogs::Icon::Warning, m_ctx.programTitle, text, true, true)) {
    case Dialogs::Answer::Yes: return Stale::Write;
    case Dialogs::Answer::No: return Stale::TakeTheirs;
    case Dialogs::Answer::Cancel: break;
    }
    return Stale::BackToEditing;
}

EditSession::Stale EditSession::beforeWriting(const QString& what, const RecordLayout& layout, const QByteArray& now,
                                              bool deletedMeanwhile, const QByteArray& mine,
                                              const QStringList& ignored) {
    // Adding, or an edit whose load was never remembered, has nothing to compare against, so it
    // writes at once.
    if (adding() || m_loaded.isEmpty()) return Stale::Write;
    return beforeWriting(what, deletedMeanwhile, overwrites(layout, now, mine, ignored));
}

void tellPersonDeleted(AppContext& ctx, const QString& who) {
    ctx.dialogs.message(Dialogs::Icon::Warning, ctx.programTitle,
                        QStringLiteral("%1 a été supprimée sur un autre poste depuis qu'elle a été choisie : "
                                       "choisissez-en une autre, ou abandonnez.")
                            .arg(who));
}
