#include "store/EditSession.h"

#include "store/AppContext.h"

EditSession::EditSession(AppContext& ctx, int editorFlag, Right right)
    : m_ctx(ctx), m_flag(editorFlag), m_right(right) {}

EditSession::EditSession(AppContext& ctx, int editorFlag) : m_ctx(ctx), m_flag(editorFlag) {}

EditSession::~EditSession() {
    if (m_editing) m_ctx.setEditorFlag(m_flag, false);
}

bool EditSession::mayAct() {
    if (m_editing) return false;
    if (m_ctx.editInProgress()) {
        m_ctx.AfficherMessage(6);
        return false;
    }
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
    m_ctx.setEditorFlag(m_flag, false);
}

EditSession::Request EditSession::takeRequest() {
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
        if (r.number == 0 || !mayAct()) {
            clearRequest();
            return false;
        }
        begin(r.number);
        load(r.number);
        return true;
    }
    return r.kind == Request::Add && add();
}
