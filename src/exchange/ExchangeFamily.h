#pragma once
#include "store/Compaction.h"
#include "store/Rights.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Who and what the directory holds now, read once for the check of imported records.
struct PresentNow {
    std::vector<bool> members; // by member number: the record is in use
    std::vector<bool> groups;  // by group number: the group is not deleted
    bool member(int n) const { return n > 0 && n < static_cast<int>(members.size()) && members[n]; }
    bool group(int n) const { return n > 0 && n < static_cast<int>(groups.size()) && groups[n]; }
};

// One of the two families of per-user files that travel together between data folders: the
// follow-up sheets with the visit plannings, the group reports with the group plannings. Their
// windows and transfers are one; what differs is here.
struct ExchangeFamily {
    enum class Kind { Sheets, Reports };
    Kind kind;
    Family records;   // the file compacted, cut by date and counted
    Family plannings; // the file that travels with it
    Right right;      // needed to handle another user's files
    int dateOffset;   // the date "dd/mm/yyyy" of a record of `records`

    // What the check after an import does to a live record of each file: persons no longer in
    // the directory and deleted groups. It changes `record` in place and says whether the record
    // stays (counted); a record it deletes has its two keys set to 0.
    using Check = bool (*)(QByteArray& record, const PresentNow& now);
    Check checkRecord;
    Check checkPlanning;

    // Window names (the reports' windows are named apart) and their texts.
    QString compacterName, exporterName, importerName;
    QString compactCaption, deleteCaption, compactFilesCaption;
    int deleteQuestion; // catalogue text, parameter: the date
    int compactResult;  // catalogue text, parameter: the percentage removed
    int exportCaption, exportLabel, folderQuestion, mailSubject, mailBody; // catalogue texts
    QString importCaption, importFrame;
    int importNobody;  // catalogue message
    int importDone;    // catalogue text: the user's name, the count
    int importMissing; // catalogue text: the user's name
};

namespace ExchangeFamilies {
const ExchangeFamily& sheets();
const ExchangeFamily& reports();
} // namespace ExchangeFamilies
