#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

class AppContext;

// The member file seen as memory for one operation: mapped when the system allows it (only the
// records looked at are read from disk), read in one go otherwise. The count is that of the
// file at opening; nothing stays open after the view goes.
class MemberFileView {
public:
    explicit MemberFileView(AppContext& ctx);
    ~MemberFileView();
    MemberFileView(const MemberFileView&) = delete;
    MemberFileView& operator=(const MemberFileView&) = delete;

    int count() const { return m_count; }
    // The 673 bytes of record n (1 to count).
    const char* record(int n) const { return m_data + qsizetype(n - 1) * 673; }

private:
    QFile m_file;
    const char* m_data = nullptr;
    uchar* m_map = nullptr;
    QByteArray m_copy;
    int m_count = 0;
};
