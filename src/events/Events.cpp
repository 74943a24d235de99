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
#include <QtEndian>
#include <algorithm>
#include <cstring>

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
    std::vector<PickerRow> rows;
    if (!ctx.user.has(Right::SeeEvents)) return rows;
    const QString wanted = type.trimmed();
    const QString today = Dates::CleDate(ctx.todayText);
    // The type and the person are read from the bytes; only the events kept are decoded.
    const QByteArray wantedBytes = Cp1252::encode(wanted).leftJustified(TypeWidth, ' ', true);
    auto ofType = [&](const char* at) {
        // A type stored otherwise (spaces in front) is compared as the text it is.
        return std::memcmp(at, wantedBytes.constData(), TypeWidth) == 0 ||
               (at[0] == ' ' && Cp1252::decode(at, TypeWidth).trimmed() == wanted);
    };
    QByteArray all;
    {
        OpenedSlot opened(ctx.files, Slot::Events);
        all = ctx.files.readAll(Slot::Events);
    }
    const qsizetype count = all.size() / EventRecord::Length;
    auto live = [&](qsizetype i) {
        const char* at = all.constData() + i * EventRecord::Length;
        return qFromLittleEndian<qint16>(at + TypeWidth) > 0 && ofType(at);
    };
    qsizetype kept = 0;
    for (qsizetype i = 0; i < count; ++i)
        kept += live(i);
    rows.reserve(kept);
    std::vector<int> keys; // `numericKey` of each row's date key
    keys.reserve(kept);
    static const FieldSubset<EventRecord> shown({QStringLiteral("Membre"), QStringLiteral("DateEvenement"),
                                                 QStringLiteral("Info"), QStringLiteral("Lieu")});
    EventRecord e;
    for (qsizetype i = 0; i < count; ++i) {
        if (!live(i)) continue;
        shown.decode(all.constData() + i * EventRecord::Length, e);
        const QString date = e.DateEvenement.trimmed();
        const QString key = Dates::CleDate(date);
        if ((moment == Moment::Coming && !(key > today)) || (moment == Moment::Past && !(key < today)))
            continue;
        const EventPerson p = person(e.Membre);
        if (!p.exists || !p.visible) continue;
        keys.push_back(numericKey(key));
        rows.push_back({static_cast<int>(i) + 1, key + p.name, date, p.sex, p.age, p.name, e.Info.trimmed(),
                        e.Lieu.trimmed(), e.Membre});
    }
    // Sorted on the key text, compared as numbers where both dates are digits: the date keys are
    // eight characters, so equal keys leave the names to decide, as the texts would.
    std::vector<int> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (keys[a] < 0 || keys[b] < 0) return rows[a].sortKey < rows[b].sortKey;
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        return rows[a].name < rows[b].name;
    });
    std::vector<PickerRow> sorted;
    sorted.reserve(rows.size());
    for (const int i : order)
        sorted.push_back(std::move(rows[i]));
    return sorted;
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
