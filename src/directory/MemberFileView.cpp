/*
 * Opens the member file read-only and exposes its whole records as one block of memory, mapped
 * when possible, otherwise read once into a buffer.
 */
#include "directory/MemberFileView.h"

#include "directory/MemberRecord.h"
#include "store/AppContext.h"

MemberFileView::MemberFileView(AppContext& ctx) : m_file(ctx.dataPath(FileTable::info(Slot::Members).stem)) {
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return;
    const qint64 size = m_file.size();
    // Trailing partial records are ignored and the count is capped at FileTable::Max16BitRecords;
    // e.g. 1400 bytes with a 673-byte record give 2 records.
    m_count = static_cast<int>(std::min<qint64>(size / MemberRecord::Length, FileTable::Max16BitRecords));
    if (m_count == 0) return;
    const qint64 used = qint64(m_count) * MemberRecord::Length;
    m_map = m_file.map(0, used);
    if (m_map) {
        m_data = reinterpret_cast<const char*>(m_map);
    } else {
        m_copy = m_file.read(used);
        // The count is recomputed because the read may return fewer bytes than asked.
        m_count = static_cast<int>(m_copy.size() / MemberRecord::Length);
        m_data = m_copy.constData();
    }
}

MemberFileView::~MemberFileView() {
    if (m_map) m_file.unmap(m_map);
}
