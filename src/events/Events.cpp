#include "events/Events.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "common/StoreError.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "store/FieldSubset.h"
#include "store/FileTable.h"
#include "store/FormatUpgrades.h"
#include "store/RecordLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <memory>

namespace Events {

namespace {

constexpr int TypeWidth = 20; // `TypeEvenement`, then `Membre`

// The `CleDate` of a list row as the number yyyymmdd when its eight characters are digits, else -1.
int numericKey(const QString& key) {
    int n = 0;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return key.size() == 8 ? n : -1;
}

QString firstLetterUpper(const QString& s) {
    if (s.isEmpty()) return s;
    return Cp1252::upper(s.left(1)) + s.mid(1);
}
} // namespace

std::vector<EventRecord> readAll(AppContext& ctx) {
    return readAllRecords<EventRecord>(ctx.files, Slot::Events);
}

QString typeKey(const QString& type) {
    return Cp1252::capitalsWithoutAccents(type).trimmed();
}

void addType(QStringList& items, const QString& type) {
    const QString text = firstLetterUpper(type);
    if (text.isEmpty()) return;
    const QString key = typeKey(text);
    for (QString& item : items) {
        if (typeKey(item) == key) {
            item = text;
            return;
        }
    }
    items << text;
}

QStringList standardTypes(AppContext& ctx) {
    const QString all = ctx.TexteCatalogue(167 + ctx.structureKind());
    QStringList out;
    for (int i = 1; i <= 6; ++i)
        out << Cp1252::upper(ChampTexte(all, i));
    return out;
}

QStringList RemplirTypesEvenement(AppContext& ctx) {
    QStringList items;
    for (const EventRecord& e : readAll(ctx)) {
        if (e.isLive()) addType(items, e.TypeEvenement.trimmed());
    }
    for (const QString& t : standardTypes(ctx))
        addType(items, t);
    std::sort(items.begin(), items.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return items;
}

QStringList RemplirInfos(AppContext& ctx, const QString& type) {
    BusyScope busy(ctx.progress);
    const QString wanted = type.trimmed();
    const QString today = Dates::CleDate(ctx.todayText);
    const std::vector<EventRecord> events = readAll(ctx);
    QStringList items;
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (!it->isLive()) continue;
        const QString info = it->Info.trimmed();
        if (info.isEmpty() || it->TypeEvenement.trimmed() != wanted) continue;
        if (!items.contains(info, Qt::CaseInsensitive)) items << info;
    }
    return items;
}

int checkEntry(int member, const QString& typedDate, const QString& type) {
    if (member <= 0) return 22;
    if (!Dates::DateValide(typedDate)) return 200;
    if (type.trimmed().isEmpty()) return 135;
    return 0;
}

int save(AppContext& ctx, int number, const EventRecord& event) {
    return saveOrAppend(ctx.files, Slot::Events, number, event);
}

void remove(AppContext& ctx, int number) {
    OpenedSlot o(ctx.files, Slot::Events);
    if (number < 1 || number > ctx.files.count(Slot::Events)) return;
    auto e = ctx.files.read<EventRecord>(Slot::Events, number);
    e.Membre = 0;
    ctx.files.write(Slot::Events, number, e);
}

int detachMember(AppContext& ctx, int member, Detach how) {
    if (member <= 0) return 0;
    OpenedSlot o(ctx.files, Slot::Events);
    const QByteArray all = ctx.files.readAll(Slot::Events);
    int detached = 0;
    forEachRecord(all, EventRecord::Length, [&](qint64 number, const QByteArray& bytes) {
        auto e = decodeRecord<EventRecord>(bytes);
        if (e.Membre != member) return;
        e.Membre = 0;
        if (how == Detach::ClearInfo) e.Info.clear();
        ctx.files.write(Slot::Events, number, e);
        ++detached;
    });
    return detached;
}

bool CompacterEvenements(AppContext& ctx, bool renumberingIsSafe) {
    if (!renumberingIsSafe) return false;
    BusyScope busy(ctx.progress);
    FileTable& files = ctx.files;
    files.OuvrirFichier(Slot::Events);
    const QString path = files.path(Slot::Events);
    const QByteArray all = files.readAll(Slot::Events);
    files.close(Slot::Events);

    QByteArray kept;
    kept.reserve(all.size());
    forEachRecord(all, EventRecord::Length, [&](qint64, const QByteArray& rec) {
        if (RecordBytes::int16(rec, 20) > 0) kept += rec;
    });
    FileOps::replaceWholeFileOrThrow(path, kept);
    files.OuvrirFichier(Slot::Events);
    files.close(Slot::Events);
    return true;
}

bool compactWhenSafe(AppContext& ctx, int usersAtWork) {
    const int others = usersAtWork - (ctx.marker.held() ? 1 : 0);
    if (others > 0 || ctx.eventNumberHolders > 0) {
        ctx.eventCompactionPending = true;
        return false;
    }
    CompacterEvenements(ctx, true);
    ctx.eventCompactionPending = false;
    return true;
}

NumberHold::NumberHold(AppContext& ctx) : m_ctx(ctx) {
    ++m_ctx.eventNumberHolders;
}

NumberHold::~NumberHold() {
    --m_ctx.eventNumberHolders;
}

std::vector<PickerRow> pickerRows(AppContext& ctx, const QString& type, const PersonLookup& person) {
    return listRows(ctx, type, Moment::All, person);
}

std::vector<PickerRow> listRows(AppContext& ctx, const QString& type, Moment moment,
                                const PersonLookup& person) {
    // Each person looked up once, whatever the sort asks.
    auto known = std::make_shared<QHash<int, EventPerson>>();
    const auto get = [known, person](int member) -> const EventPerson& {
        auto it = known->find(member);
        if (it == known->end()) it = known->insert(member, person(member));
        return *it;
    };
    ListPeople people;
    people.shown = [get](int member) {
        const EventPerson& p = get(member);
        return p.exists && p.visible;
    };
    people.nameKey = [](int) { return quint64(0); };
    people.nameLess = [get](int a, int b) { return get(a).name < get(b).name; };
    people.person = [get](int member) { return get(member); };
    const ListRows found = listing(ctx, type, moment, [&people] { return people; });
    std::vector<PickerRow> rows;
    rows.reserve(found.rows.size());
    for (const ListRow& r : found.rows)
        rows.push_back(found.show(r));
    return rows;
}

namespace {

// Where an event's fields lie after its type.
constexpr int MemberAt = TypeWidth;
constexpr int DateAt = MemberAt + 2;
constexpr int DateWidth = 10;

// The `numericKey` of a stored date's `CleDate` straight from its bytes when its day, month and
// year are digits (the text is then those ten characters); -1 otherwise.
int plainDateKey(const char* date) {
    int key = 0;
    for (const int i : {6, 7, 8, 9, 3, 4, 0, 1}) {
        const unsigned char c = static_cast<unsigned char>(date[i]);
        if (c < '0' || c > '9') return -1;
        key = key * 10 + (c - '0');
    }
    return key;
}

// A row being sorted: its date key as a number (-1 when it is not one) or as text.
struct Sorted {
    ListRow row;
    int key = -1;
    quint64 nameKey = 0;
    QString keyText; // only for a key that is not a number
};

QString keyTextOf(const Sorted& s) {
    return s.key >= 0 ? QStringLiteral("%1").arg(s.key, 8, 10, QLatin1Char('0')) : s.keyText;
}

} // namespace

ListRows listing(AppContext& ctx, const QString& type, Moment moment,
                 const std::function<ListPeople()>& peopleOf) {
    ListRows out;
    if (!ctx.user.has(Right::SeeEvents)) return out;
    FilesReadMeanwhile events(ctx, ctx.files.fileName(Slot::Events));
    const ListPeople people = peopleOf();
    const QString wanted = type.trimmed();
    const QString todayText = Dates::CleDate(ctx.todayText);
    const int today = numericKey(todayText);
    // The type and the person are read from the bytes; a row's texts only when it is shown.
    const QByteArray wantedBytes = Cp1252::encode(wanted).leftJustified(TypeWidth, ' ', true);
    auto ofType = [&](const char* at) {
        // A type stored otherwise (spaces in front) is compared as the text it is.
        return std::memcmp(at, wantedBytes.constData(), TypeWidth) == 0 ||
               (at[0] == ' ' && Cp1252::decode(at, TypeWidth).trimmed() == wanted);
    };
    auto all = std::make_shared<QByteArray>(std::move(events.take().front().bytes));
    const qsizetype count = all->size() / EventRecord::Length;
    std::vector<Sorted> kept;
    bool textKeys = false;
    for (qsizetype i = 0; i < count; ++i) {
        const char* at = all->constData() + i * EventRecord::Length;
        const int member = qFromLittleEndian<qint16>(at + MemberAt);
        if (member <= 0 || !ofType(at)) continue;
        Sorted s;
        s.row = {static_cast<int>(i) + 1, member};
        s.key = plainDateKey(at + DateAt);
        if (s.key < 0) {
            s.keyText = Dates::CleDate(RecordBytes::text(*all, i * EventRecord::Length + DateAt, DateWidth).trimmed());
            s.key = numericKey(s.keyText);
        }
        // Keys compared as numbers when both are; as texts otherwise, as they always were.
        const int order = s.key >= 0 && today >= 0 ? (s.key > today) - (s.key < today)
                                                   : QString::compare(keyTextOf(s), todayText);
        if ((moment == Moment::Coming && order <= 0) || (moment == Moment::Past && order >= 0)) continue;
        if (!people.shown(member)) continue;
        s.nameKey = people.nameKey(member);
        textKeys = textKeys || s.key < 0;
        kept.push_back(std::move(s));
    }
    // On the date key, then the name. A key that is not all digits is compared as the text
    // "key then name", as the list always did; the date keys are eight characters, so where both
    // are digits the numbers and then the names give what the texts give.
    std::vector<QString> texts;
    if (textKeys) {
        for (const Sorted& s : kept)
            texts.push_back(keyTextOf(s) + people.person(s.row.member).name);
    }
    std::vector<int> order(kept.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    if (textKeys) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Sorted& x = kept[static_cast<size_t>(a)];
            const Sorted& y = kept[static_cast<size_t>(b)];
            if (x.key < 0 || y.key < 0) return texts[static_cast<size_t>(a)] < texts[static_cast<size_t>(b)];
            if (x.key != y.key) return x.key < y.key;
            if (x.nameKey != y.nameKey) return x.nameKey < y.nameKey;
            return people.nameLess(x.row.member, y.row.member);
        });
    } else {
        // The usual case, every date a number: the keys sorted on their own, compact, with the
        // place in the file deciding last, as a stable sort would.
        struct Key {
            int date;
            quint64 name;
            int member;
            int at;
        };
        std::vector<Key> keys(kept.size());
        for (size_t i = 0; i < kept.size(); ++i)
            keys[i] = {kept[i].key, kept[i].nameKey, kept[i].row.member, static_cast<int>(i)};
        std::sort(keys.begin(), keys.end(), [&](const Key& x, const Key& y) {
            if (x.date != y.date) return x.date < y.date;
            if (x.name != y.name) return x.name < y.name;
            if (x.member != y.member) {
                if (people.nameLess(x.member, y.member)) return true;
                if (people.nameLess(y.member, x.member)) return false;
            }
            return x.at < y.at;
        });
        for (size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].at;
    }
    out.rows.reserve(kept.size());
    for (const int i : order)
        out.rows.push_back(kept[static_cast<size_t>(i)].row);
    out.show = [all, person = people.person](const ListRow& r) {
        static const FieldSubset<EventRecord> shown({QStringLiteral("DateEvenement"), QStringLiteral("Info"),
                                                     QStringLiteral("Lieu")});
        EventRecord e;
        shown.decode(all->constData() + qsizetype(r.number - 1) * EventRecord::Length, e);
        const QString date = e.DateEvenement.trimmed();
        const EventPerson p = person(r.member);
        return PickerRow{r.number, Dates::CleDate(date) + p.name, date, p.sex, p.age, p.name,
                         e.Info.trimmed(), e.Lieu.trimmed(), r.member};
    };
    return out;
}

void upgradeOldEventFile(AppContext& ctx) {
    const QString current = ctx.dataPath(QStringLiteral("Events11.OVL"));
    const QString old = ctx.dataPath(QStringLiteral("Evenements.OVL"));
    if (!QFileInfo(old).isFile()) return;
    const QByteArray all = FormatUpgrades::wholeFile(old);

    const QString standard = ctx.TexteCatalogue(167 + ctx.structureKind());
    QByteArray converted;
    forEachRecord(all, 96, [&](qint64, const QByteArray& rec) {
        EventRecord e;
        e.TypeEvenement = Cp1252::upper(ChampTexte(standard, RecordBytes::int16(rec, 0)));
        e.DateEvenement = RecordBytes::text(rec, 2, 10);
        e.Membre = RecordBytes::int16(rec, 12);
        e.Info = RecordBytes::text(rec, 16, 40);
        e.Lieu = Cp1252::upper(RecordBytes::text(rec, 56, 40));
        converted += encodeRecord(e);
    });
    if (QFileInfo::exists(current)) {
        // A start cut short between writing the new file and deleting the old one left the
        // old one: it goes when its conversion is the new file, and else both stay.
        if (converted == FormatUpgrades::wholeFile(current)) FileOps::SupprimerFichier(old);
        return;
    }
    // The new file appears whole or not at all; the old one goes only once it is written.
    FileOps::replaceWholeFileOrThrow(ctx.dataFolder() + QStringLiteral("Events11.OVL"), converted);
    FileOps::SupprimerFichier(old);
}

} // namespace Events
