#pragma once
#include "directory/MemberRecord.h"

#include <QByteArray>
#include <array>
#include <vector>

class AppContext;

// The member file with its code and index files: allocation, freeing, codes and index order.
// Each operation opens the files it needs and closes them again.
class MemberFiles {
public:
    explicit MemberFiles(AppContext& ctx) : m_ctx(ctx) {}

    // Days, counted as the stored dates allow (years of 360, months of 30), after which a
    // freed member number may be given to someone else.
    static constexpr int ReuseAfterDays = 270;

    // The member count (refreshed by opening the member file).
    int count();
    MemberRecord read(int member);

    // The number a new person gets: a record freed more than 270 counted days ago when the index
    // walk meets one, else count + 1. A reused number loses every note and the photo left for it.
    int AttribuerNumero();
    // Saves a new person under the number `AttribuerNumero` gives; returns the number.
    int AjouterMembre(const MemberRecord& rec, bool& indexModifie);
    // Saves an existing person: the record and its code.
    void EnregistrerMembre(int member, const MemberRecord& rec, bool& indexModifie);
    // Frees a number: blank record dated today, blank code. The number stays in the index.
    void LibererMembre(int member, bool& indexModifie);

    // Mode 1 sorts the present index, mode 2 rebuilds it from record order. Does nothing while
    // `indexModifie` is clear; clears it. An index holding a number outside 1..count, or a
    // number twice, cannot be sorted and is rebuilt in mode 2.
    enum Mode { SortPresent = 1, FromRecords = 2 };
    void TrierIndexMembres(bool& indexModifie, int mode);
    // Rewrites the whole code file from the member file, then rebuilds the index (mode 2).
    void ReconstruireCodes();

    // The check of a folder's start: the code and index files exist and agree with the member
    // file; what does not is rebuilt silently. Like the two above, it takes the member file's
    // turn, so that it never interleaves with another copy adding a person.
    void checkAtStartup();

    // The member numbers of the index file in order, and the codes of the code file (10 bytes
    // each, record i at i - 1).
    std::vector<qint16> readIndex();
    QByteArray readCodes();

    // The codes as computed from the member file.
    QByteArray computedCodes();

    // The Shell sort of the index: codes compare as bytes, equal codes are never swapped.
    using Code = std::array<char, 10>;
    static void trier(std::vector<Code>& codes, std::vector<qint16>& numbers);

    // The member file, whose lock copies take in turn to add a person, write the index or
    // mend the links between persons.
    QString turnPath() const { return membersPath(); }

private:
    QString membersPath() const;
    void writeWhole(int slot, const QByteArray& bytes);
    // The work of the three above, while the turn is held (the lock is not reentrant).
    void sortIndexInTurn(bool& indexModifie, int mode);
    void rebuildCodesInTurn();
    bool isValidIndex(const std::vector<qint16>& index, int count) const;

    AppContext& m_ctx;
};
