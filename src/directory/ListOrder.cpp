/*
 * Works out the list order of the member file's persons and the letter each is filed under.
 * everyone picks its path by the sort option. Without French order it walks the stored member
 * index and keeps each record whose code gives a letter. With French order it reads every record's
 * surname and first name through MemberFileView and hands them to sortFrench. members and rankKey
 * derive from that order for the lists that need numbers or string keys.
 */
#include "directory/ListOrder.h"

#include "common/Cp1252.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "directory/MemberRecord.h"
#include "store/AppContext.h"
#include "store/RecordLayout.h"
#include "store/SortOption.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace ListOrder {

QChar letterOfCode(const QString& code, bool french) {
    // A blank code marks a free record, and the null QChar tells callers to leave it out.
    if (code.trimmed().isEmpty()) return {};
    const QChar first = code.at(0);
    if (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) return first;
    // Outside French order, any code that does not start with A to Z goes under NoLetter.
    if (!french || first == NoLetter) return NoLetter;
    // An accented capital is reduced to its plain letter, for example É to E. Anything that still
    // is not A to Z goes under NoLetter.
    const QString plain = Cp1252::capitalsWithoutAccents(QString(first));
    const QChar letter = plain.isEmpty() ? QChar() : plain.at(0);
    return letter >= QLatin1Char('A') && letter <= QLatin1Char('Z') ? letter : NoLetter;
}

void sortFrench(std::vector<Person>& people) {
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // One key per name, then only keys are compared: a whole directory sorts in a few
    // milliseconds where comparing the texts themselves would take a second.
    std::vector<QCollatorSortKey> surnames;
    std::vector<QCollatorSortKey> firstNames;
    surnames.reserve(people.size());
    firstNames.reserve(people.size());
    for (const Person& p : people) {
        QString surname = p.surname.trimmed();
        // A leading NoLetter is dropped before keying, so those persons sort by their surname
        // proper within their group.
        if (surname.startsWith(NoLetter)) surname.remove(0, 1);
        surnames.push_back(collator.sortKey(surname));
        firstNames.push_back(collator.sortKey(p.firstName.trimmed()));
    }
    std::vector<std::size_t> order(people.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Group 0 holds every lettered person and group 1 the NoLetter ones, so the latter come after
    // Z. Within a group the letter itself is not compared, only the collation keys.
    const auto group = [](QChar letter) { return letter == NoLetter ? 1 : 0; };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Person& x = people[a];
        const Person& y = people[b];
        if (group(x.letter) != group(y.letter)) return group(x.letter) < group(y.letter);
        if (const int c = surnames[a].compare(surnames[b])) return c < 0;
        if (const int c = firstNames[a].compare(firstNames[b])) return c < 0;
        // The member number breaks ties, so the order is total and equal names always come out the
        // same way.
        return x.member < y.member;
    });
    // The persons are moved into a new vector in the sorted order. The moved-from elements of
    // people are discarded by the final assignment.
    std::vector<Person> sorted;
    sorted.reserve(people.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(people[i]));
    people = std::move(sorted);
}

std::vector<Person> everyone(AppContext& ctx) {
    MemberFiles files(ctx);
    const QByteArray codes = files.readCodes();
    const auto codeOf = [&](int n) { return Cp1252::decode(codes.constData() + qsizetype(n - 1) * 10, 10); };
    std::vector<Person> people;
    if (!SortOption::frenchOrder(ctx)) {
        for (const qint16 n : files.readIndex()) {
            // An entry n is kept only when n * 10 does not exceed codes.size(), so all 10 bytes of
            // its code are present.
            if (n < 1 || qsizetype(n) * 10 > codes.size()) continue;
            const QChar letter = letterOfCode(codeOf(n), false);
            // Names are not read in this order, so surname and firstName stay empty.
            if (!letter.isNull()) people.push_back({n, letter, {}, {}});
        }
        return people;
    }
    const MemberFileView view(ctx);
    people.reserve(view.count());
    // Records are taken in record order and stop at the smaller of the record count and the codes
    // read. sortFrench orders them afterwards.
    for (int n = 1; n <= view.count() && qsizetype(n) * 10 <= codes.size(); ++n) {
        const QChar letter = letterOfCode(codeOf(n), true);
        if (letter.isNull()) continue;
        const QByteArray rec = QByteArray::fromRawData(view.record(n), MemberRecord::Length);
        using namespace MemberOffsets;
        people.push_back({n, letter, RecordBytes::text(rec, Nom, 25), RecordBytes::text(rec, Prenom, 25)});
    }
    sortFrench(people);
    return people;
}

std::vector<qint16> members(AppContext& ctx) {
    if (!SortOption::frenchOrder(ctx)) return MemberFiles(ctx).readIndex();
    std::vector<qint16> out;
    for (const Person& p : everyone(ctx))
        out.push_back(static_cast<qint16>(p.member));
    return out;
}

QString rankKey(QChar letter, int rank) {
    // For example, letter D and rank 42 give "D00042", so a plain string sort keeps the list order
    // for ranks up to 99999.
    return QString(letter) + QString::number(rank).rightJustified(5, QLatin1Char('0'));
}

} // namespace ListOrder
